/*
 * Forwards asset loading to DataLoader, which logs errors given no sink.
 */
#include "engine/assets/AssetDatabase.h"

#include "engine/assets/DataLoader.h"

namespace Engine {

Asset* AssetDatabase::Load(const std::string& path) { return DataLoader::LoadAsset(path); }

}  // namespace Engine
