// The render module's types as data sees them.
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/RenderModule.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/TubeRenderer.h"

namespace Engine {

namespace {

// Data names meshes by primitive; a mesh made in code reads as a cube.
PrimitiveType PrimitiveOf(const Mesh* mesh) {
    // Compares addresses, not geometry: a mesh is a Sphere here only when it is the very object
    // Mesh::Primitive returns for Sphere. A separate mesh with the same vertices matches nothing.
    for (PrimitiveType t : {PrimitiveType::Cube, PrimitiveType::Sphere, PrimitiveType::Capsule, PrimitiveType::Cylinder,
                            PrimitiveType::Plane, PrimitiveType::Quad})
        if (mesh == &Mesh::Primitive(t)) return t;
    // A null mesh ends here too, as it equals no primitive's address. Reading the field and
    // setting it again therefore gives such a renderer a real cube.
    return PrimitiveType::Cube;
}

}  // namespace

void RenderModule::RegisterTypes(TypeRegistry& r) {
    r.AddEnum<CameraClearFlags>("Engine::CameraClearFlags", {{"Skybox", CameraClearFlags::Skybox},
                                                             {"SolidColor", CameraClearFlags::SolidColor},
                                                             {"Depth", CameraClearFlags::Depth},
                                                             {"Nothing", CameraClearFlags::Nothing}});
    // The renderers' mesh fields read and take these values, so a shape missing from this list or
    // from PrimitiveOf could not be named correctly.
    r.AddEnum<PrimitiveType>("Engine::PrimitiveType", {{"Cube", PrimitiveType::Cube},
                                                       {"Sphere", PrimitiveType::Sphere},
                                                       {"Capsule", PrimitiveType::Capsule},
                                                       {"Cylinder", PrimitiveType::Cylinder},
                                                       {"Plane", PrimitiveType::Plane},
                                                       {"Quad", PrimitiveType::Quad}});
    r.AddEnum<LightShadows>("Engine::LightShadows",
                            {{"None", LightShadows::None}, {"Hard", LightShadows::Hard}, {"Soft", LightShadows::Soft}});

    r.AddRecord<MaterialFloat>("Engine::MaterialFloat")
        .Field("name", &MaterialFloat::name)
        .Field("value", &MaterialFloat::value);
    // Has the same name and value shape as MaterialFloat; the Material's colors list is made of
    // these, as its floats list is of the other.
    r.AddRecord<MaterialColor>("Engine::MaterialColor")
        .Field("name", &MaterialColor::name)
        .Field("value", &MaterialColor::value);
    // {"type": "Material", "fields": {"shader": "Lit", "color": [1, 0, 0, 1], "floats": [{"name": "_HSV_S", "value": -1}]}}
    r.Add<Material, Asset>("Engine::Material")
        .Field(
            "shader", [](Material& m) { return m.shader()->name(); },
            [](Material& m, const std::string& name) { m.SetShader(Shader::Find(name)); })
        .Field("color", &Material::color, static_cast<void (Material::*)(Color)>(&Material::SetColor))
        .Field("floats", &Material::floats, &Material::SetFloats)
        .Field("colors", &Material::colors, &Material::SetColors)
        .Field("renderQueue", &Material::renderQueue, &Material::SetRenderQueue);

    // These fields are bound straight to members, so setting one runs no Camera code that could
    // check or clamp the value.
    r.Add<Camera, Behaviour>("Engine::Camera")
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("depth", &Camera::depth);

    r.Add<Light, Behaviour>("Engine::Light")
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("shadows", &Light::shadows)
        .Field("shadowStrength", &Light::shadowStrength);

    // Abstract, as drawMesh is pure virtual. Both material fields read the base list, so an own
    // copy made by material() or SetColor is never what data sees. Order matters when both are
    // set: materials [A, B] and then material C gives [C, B], while the other order leaves [A, B].
    // The colour may come before or after them, since it waits until the renderer wakes. The
    // property isVisible has no setter.
    r.Add<Renderer, Behaviour>("Engine::Renderer")
        .Abstract()
        .Field(
            "material", [](Renderer& x) { return x.baseMaterials().empty() ? nullptr : x.baseMaterials()[0]; },
            [](Renderer& x, Material* m) { x.SetSharedMaterial(m); })
        .Field(
            "materials", [](Renderer& x) { return x.baseMaterials(); },
            [](Renderer& x, std::vector<Material*> m) { x.SetSharedMaterials(std::move(m)); })
        .Field("color", &Renderer::color, &Renderer::SetColor)
        .Field("castShadows", &Renderer::castShadows)
        .Property("isVisible", &Renderer::isVisible);

    // The mesh passes as a PrimitiveType both ways, through SetMesh rather than a bound member;
    // materials and colour come with the Renderer base.
    r.Add<MeshRenderer, Renderer>("Engine::MeshRenderer")
        .Field(
            "mesh", [](MeshRenderer& x) { return PrimitiveOf(x.mesh()); },
            [](MeshRenderer& x, PrimitiveType t) { x.SetMesh(t); });

    r.Add<SkinnedMeshRenderer, Renderer>("Engine::SkinnedMeshRenderer")
        .Field(
            "mesh", [](SkinnedMeshRenderer& x) { return PrimitiveOf(x.sharedMesh()); },
            [](SkinnedMeshRenderer& x, PrimitiveType t) { x.SetSharedMesh(t); })
        .Field("rootBone", &SkinnedMeshRenderer::rootBone)
        .Field("bones", &SkinnedMeshRenderer::bones);

    // Has no mesh field, unlike the two kinds above: data gives the bones and the tube's shape
    // values instead.
    r.Add<TubeRenderer, Renderer>("Engine::TubeRenderer")
        .Field("bones", &TubeRenderer::bones)
        .Field("startWidth", &TubeRenderer::startWidth)
        .Field("endWidth", &TubeRenderer::endWidth)
        .Field("startColor", &TubeRenderer::startColor)
        .Field("endColor", &TubeRenderer::endColor)
        .Field("sides", &TubeRenderer::sides)
        .Field("ringsPerSegment", &TubeRenderer::ringsPerSegment)
        .Field("braid", &TubeRenderer::braid);

    // Adds no fields of its own, but must be registered for data to name the type and set its
    // Renderer fields.
    r.Add<ParticleSystemRenderer, Renderer>("Engine::ParticleSystemRenderer");
}

}  // namespace Engine
