#pragma once
#include "engine/ui/Graphic.h"

namespace Engine {

// A rectangle filled with its colour (or drawn by its material).
class Image : public Graphic {
public:
    void Populate(UiMeshBuilder& builder, const Rect& rect, Color drawColor) const override;
};

}  // namespace Engine
