/*
 * Fills its rectangle with one quad, mapped from 0 to 1 when a material is set.
 */
#include "engine/ui/Image.h"

#include "engine/ui/UiMeshBuilder.h"

namespace Engine {

void Image::Populate(UiMeshBuilder& b, const Rect& rect, Color c) const {
    if (material) b.AddQuad(rect.min(), rect.max(), {0, 0}, {1, 1}, c);
    else b.AddSolidQuad(rect.min(), rect.max(), c);
}

}  // namespace Engine
