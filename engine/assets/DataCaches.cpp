/*
 * Keeps the results of reading asset and template files, so a file is parsed and checked once and
 * its errors are handed out once. Assets load recursively and may name each other in rings, so
 * validation waits until the outermost load has read them all, and OnLoaded runs later still,
 * through EnableAsset. Templates are checked by building them in a scratch scene that is cleared
 * before anything wakes.
 */
#include <string>
#include <vector>

#include "engine/assets/DataLoaderInternal.h"

namespace Engine::Loading {

// Allocated once and not destroyed, so the caches and the asset pointers in them stay usable
// during static destruction.
Caches& loaderCaches() {
    static auto* c = new Caches;
    return *c;
}

TemplateEntry& TemplateFile(const std::string& key) {
    TemplateEntry& t = loaderCaches().templates[key];
    if (!t.parsed) {
        // Set whatever Parse finds: a broken file is remembered as broken until its entry is
        // erased.
        t.parsed = true;
        t.file = Parse(key);
    }
    return t;
}



// --- assets and templates ---

Asset* LoadAssetKey(const std::string& key, std::vector<LoadError>* errors, bool& reportedHere) {
    AssetEntry& e = loaderCaches().assets[key];
    if (e.attempted) {
        // An earlier load without a sink left its errors unreported; the first caller with one
        // gets them. An asset still loading has no final errors yet.
        if (errors && !e.reported && !e.loading) {
            errors->insert(errors->end(), e.errors.begin(), e.errors.end());
            e.reported = true;
            reportedHere = !e.errors.empty();
        }
        // A loading asset is returned half-filled so that a ring of references can close.
        return e.ok || e.loading ? e.asset : nullptr;
    }
    // Set before reading, so a ring that leads back here takes the branch above and does not
    // recurse forever.
    e.attempted = true;
    // Leave undoes this on every return, including the early one for a missing file, so the depth
    // stays balanced.
    ++loaderCaches().assetDepth;
    struct Leave {
        ~Leave() { --loaderCaches().assetDepth; }
    } leave;
    Parsed p = Parse(key);
    e.exists = p.exists;
    std::vector<LoadError> found;
    Scope scope;
    scope.file = Display(key);
    scope.key = key;
    Ctx c{nullptr, &scope, &found, "", "", ""};
    // No error is added for a missing file; e.exists tells the caller.
    if (!p.exists) {
        return nullptr;
    } else if (!p.ok) {
        found.push_back(p.error);
    } else {
        const Json& root = *p.root;
        if (!root.is_object() || !root.contains("type") || !root["type"].is_string()) {
            c.Bad("{\"type\": ..., \"fields\": {...}}", root);
        } else {
            CheckKeys(root, {"type", "fields"}, c, "an asset file");
            std::string why;
            const TypeInfo* type = types().FindByName(root["type"].get<std::string>(), &why);
            if (!type) {
                c.Error(why);
            } else if (!type->isAsset()) {
                c.Error(type->fullName() + " is not an asset type");
            } else if (type->isAbstract()) {
                c.Error(type->fullName() + " cannot be made by data (it is abstract)");
            } else {
                void* self = type->Create();
                Asset* asset = type->AsAsset(self);
                asset->SetName(Stem(key));
                asset->SetPath(Display(key));
                e.asset = asset;
                e.loading = true;  // assets may refer to each other in a ring
                c.component = type->name();
                if (auto f = root.find("fields"); f != root.end()) {
                    if (f->is_object()) ReadFields(*f, *type, self, c);
                    else c.Sub("fields").Bad("an object of fields", *f);
                }
                CheckRequired(*type, self, c);
            }
        }
    }
    // The entry may have moved while nested assets loaded.
    AssetEntry& done = loaderCaches().assets[key];
    done.loading = false;
    done.ok = found.empty() && done.asset;
    done.errors = std::move(found);
    if (errors && !done.errors.empty()) {
        errors->insert(errors->end(), done.errors.begin(), done.errors.end());
        done.reported = true;
        reportedHere = true;
    }
    loaderCaches().nest.push_back(key);
    if (loaderCaches().assetDepth == 1) reportedHere |= FinishNest(errors);
    // Looked up again because FinishNest may have just refused this asset.
    AssetEntry& last = loaderCaches().assets[key];
    return last.ok ? last.asset : nullptr;
}

// The assets read under one outermost asset load, every field of each now set (rings included): each is
// validated, and one that names a refused asset is refused too. Enabling waits for what names them.
// True when errors were added to the sink.
bool FinishNest(std::vector<LoadError>* errors) {
    std::vector<std::string> nest = std::move(loaderCaches().nest);
    loaderCaches().nest.clear();
    std::vector<LoadError> found;
    for (const std::string& key : nest) {
        AssetEntry& e = loaderCaches().assets[key];
        if (!e.ok) continue;
        std::vector<std::string> problems;
        e.asset->Validate(problems);
        for (std::string& problem : problems)
            e.errors.push_back(LoadError{Display(key), 0, 0, "", "", "", std::move(problem)});
        // The strings were moved away but the vector keeps its size, so this still tells whether
        // Validate complained.
        if (!problems.empty()) {
            e.ok = false;
            found.insert(found.end(), e.errors.begin(), e.errors.end());
        }
    }
    // Repeats until a pass refuses nothing. Say A uses B, then C, B uses A, and C fails Validate:
    // the nest order is B, C, A, so the first pass refuses A, the second B, and the third ends the
    // loop.
    for (bool spread = true; spread;) {
        spread = false;
        for (const std::string& key : nest) {
            AssetEntry& e = loaderCaches().assets[key];
            if (!e.ok) continue;
            for (const std::string& used : e.uses) {
                if (loaderCaches().assets[used].ok) continue;
                e.ok = false;
                e.errors.push_back(LoadError{Display(key), 0, 0, "", "", "",
                                             "asset '" + Display(used) + "' did not load (its errors are listed above)"});
                found.push_back(e.errors.back());
                spread = true;
                break;
            }
        }
    }
    if (found.empty()) return false;
    for (const std::string& key : nest)
        if (!loaderCaches().assets[key].ok) loaderCaches().assets[key].reported = true;
    if (errors) errors->insert(errors->end(), found.begin(), found.end());
    return errors != nullptr;
}

// Runs OnLoaded of a clean asset and of the assets it names, those first, each once.
void EnableAsset(const std::string& key) {
    AssetEntry& e = loaderCaches().assets[key];
    if (!e.ok || e.enabled) return;
    e.enabled = true;  // before the assets it names: they may name it back
    std::vector<std::string> uses = e.uses;
    // If A and B name each other, enabling A reaches B, which finds A already marked and runs its
    // own OnLoaded first.
    for (const std::string& used : uses) EnableAsset(used);
    loaderCaches().assets[key].asset->OnLoaded();
}

bool CheckTemplateKey(const std::string& key, std::vector<LoadError>* errors) {
    TemplateEntry& t = TemplateFile(key);
    // Checking means the template was reached again during its own check; the outer call settles
    // the result.
    if (t.state == Check::Checking || t.state == Check::Ok) return true;
    if (t.state == Check::Unchecked) {
        t.state = Check::Checking;
        std::vector<LoadError> found;
        {
            SceneObject::ActivationBatch batch;
            Scene scratch("validation", -1);
            Session s(scratch, nullptr, found);
            s.countLists = false;
            Scope& outer = s.NewScope(key);
            Ctx c{&s, &outer, &found, "", "", ""};
            s.ExpandTemplate(key, c);
            s.ReadAllFields();
            // Cleared while the batch is still open, so none of these objects wakes.
            scratch.Clear();
        }
        TemplateEntry& done = TemplateFile(key);
        done.errors = std::move(found);
        done.state = done.errors.empty() ? Check::Ok : Check::Failed;
    }
    TemplateEntry& done = TemplateFile(key);
    // Without a sink the errors stay unreported for a later caller.
    if (errors && !done.reported) {
        errors->insert(errors->end(), done.errors.begin(), done.errors.end());
        done.reported = true;
    }
    return done.state == Check::Ok;
}

}  // namespace Engine::Loading
