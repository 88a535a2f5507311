#pragma once

namespace Engine {

// What a component tells layout groups and size fitters about the size its object wants, per axis (0: x,
// 1: y), in canvas units. A negative value means "no opinion". Among the components of one object the one of
// highest priority that has an opinion decides; at equal priority the largest value wins. The horizontal
// values are asked first; the vertical ones after widths are set, so wrapped text can answer with its height.
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual float MinSize(int axis) const = 0;
    virtual float PreferredSize(int axis) const = 0;
    virtual float FlexibleSize(int axis) const = 0;
    virtual int layoutPriority() const { return 0; }
};

}  // namespace Engine
