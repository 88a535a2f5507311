#include <algorithm>
#include <filesystem>
#include <string>
#include <unordered_map>

#include "engine/assets/DataLoaderInternal.h"
#include "engine/core/AssetRoot.h"
#include "engine/core/DataFile.h"

namespace Engine::Loading {

std::unordered_map<std::string, std::string>& InlineFiles() {
    static auto* files = new std::unordered_map<std::string, std::string>;
    return *files;
}

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }
bool EndsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

std::string Normal(const fs::path& p) { return p.lexically_normal().string(); }

static std::string CurrentDir() {
    std::error_code ec;
    return fs::current_path(ec).string();
}

// A path under assets/, absolute even when the asset folder was found relative to the working folder.
// Loading asks for the same few hundred paths again and again, so the answers are kept while the asset folder
// stays the same one (and, when that one is relative, so does the working folder).
std::string InAssets(const std::string& path) {
    struct Kept {
        std::string root;
        bool absoluteRoot = false;
        std::unordered_map<std::string, std::string> answers;
    };
    static auto* kept = new Kept;
    const std::string& root = AssetRoot::Get();
    if (root != kept->root) {
        kept->root = root;
        kept->absoluteRoot = fs::path(root).is_absolute();
        kept->answers.clear();
    }
    if (!kept->absoluteRoot) return Normal(fs::absolute(AssetRoot::Resolve(path)));
    auto found = kept->answers.find(path);
    if (found != kept->answers.end()) return found->second;
    return kept->answers.emplace(path, Normal(fs::absolute(AssetRoot::Resolve(path)))).first->second;
}

bool Exists(const std::string& key) {
    if (InlineFiles().count(key)) return true;
    std::error_code ec;
    return fs::is_regular_file(key, ec);
}

// Under root, as a relative path; empty when not under it.
static std::string RelativeTo(const std::string& key, const std::string& root) {
    std::string r = Normal(fs::path(root));
    if (!r.empty() && r.back() != '/') r += '/';
    return StartsWith(key, r) ? key.substr(r.size()) : std::string();
}

std::string Display(const std::string& key) {
    if (std::string rel = RelativeTo(key, InAssets("")); !rel.empty()) return rel;
    if (std::string rel = RelativeTo(key, CurrentDir()); !rel.empty()) return rel;
    return key;
}

// The folders whose files data may name: assets/, and the folder of each file a caller named outside it
// (a --scene or --validate file), with everything beneath.
static std::vector<std::string>& OutsideRoots() {
    static auto* roots = new std::vector<std::string>;
    return *roots;
}

static bool Within(const std::string& key, const std::string& root) {
    std::string r = root;
    if (!r.empty() && r.back() != '/') r += '/';
    return StartsWith(key, r);
}

// The same path with symbolic links followed, so that a link inside assets/ cannot lead out of it.
static std::string RealPath(const std::string& key) {
    std::error_code ec;
    fs::path real = fs::weakly_canonical(key, ec);
    return ec ? key : Normal(real);
}

// The real path of a named file: its folder's real path, kept per folder (a level names a few hundred files in
// a few dozen folders, and each lookup of a whole path reads every link on the way), with its own name, when
// the file itself is no link; links and missing files are looked up whole every time.
// own is the file's status, its link not followed.
static std::string RealFilePath(const std::string& key, const fs::file_status& own) {
    if (!fs::exists(own) || fs::is_symlink(own)) return RealPath(key);
    // Keys are absolute and normal: the folder is what comes before the last slash.
    const size_t slash = key.rfind('/');
    if (slash == std::string::npos || slash == 0 || slash + 1 == key.size()) return RealPath(key);
    static auto* folders = new std::unordered_map<std::string, std::string>;
    const std::string folder = key.substr(0, slash);
    auto found = folders->find(folder);
    if (found == folders->end()) found = folders->emplace(folder, RealPath(folder)).first;
    std::string real = found->second;
    if (real.empty() || real.back() != '/') real += '/';
    real.append(key, slash + 1);
    return real;
}

// The real path of a root (assets/ or an outside root), asked for by every path a data file names; kept, like
// InAssets' answers, for the few roots a run has. The named path's own real path is never kept.
static const std::string& RealRoot(const std::string& root) {
    static auto* kept = new std::unordered_map<std::string, std::string>;
    auto found = kept->find(root);
    if (found != kept->end()) return found->second;
    return kept->emplace(root, RealPath(root)).first->second;
}

// The root whose tree the file may name into: assets/, or the outside root holding it.
static std::string RootOf(const std::string& namingKey) {
    const std::string assets = InAssets("");
    if (Within(namingKey, assets)) return assets;
    std::string best;
    for (const std::string& r : OutsideRoots())
        if (Within(namingKey, r) && r.size() > best.size()) best = r;
    return best.empty() ? assets : best;
}

// A path named inside a data file: ./ and ../ from the naming file's folder, anything else from assets/. The
// path must stay inside assets/ or inside the naming file's own tree. False, with why, when it does not.
bool ResolveNamed(const std::string& written, const std::string& namingKey, std::string& key, std::string& why) {
    fs::path p(written);
    if (written.empty()) {
        why = "an empty path";
        return false;
    }
    if (p.is_absolute()) {
        why = "an absolute path (data names files relative to assets/, or to itself with ./ and ../)";
        return false;
    }
    if (StartsWith(written, "./") || StartsWith(written, "../")) key = Normal(fs::path(namingKey).parent_path() / p);
    else key = InAssets(written);
    const std::string assets = InAssets(""), root = RootOf(namingKey);
    std::error_code ec;
    const fs::file_status own = fs::symlink_status(key, ec);
    const std::string real = RealFilePath(key, own);
    const bool inside = (Within(key, assets) && Within(real, RealRoot(assets))) ||
                        (Within(key, root) && Within(real, RealRoot(root)));
    if (!inside) {
        why = "outside the data folder (" + Display(root) + ")";
        return false;
    }
    // What a link leads to is what is read.
    const fs::file_status status = fs::is_symlink(own) ? fs::status(key, ec) : own;
    if (!InlineFiles().count(key) && fs::exists(status) && !fs::is_regular_file(status)) {
        why = "not a regular file";
        return false;
    }
    return true;
}

// A path given by a caller (the command line, SceneManager): relative to assets/, or to the working
// folder when it starts with ./ or ../ or only exists there. A file outside assets/ may name files of its
// own folder tree.
std::string ResolveTopLevel(const std::string& path) {
    auto outside = [](std::string key) {
        const std::string folder = Normal(fs::path(key).parent_path());
        if (!Within(key, InAssets("")) &&
            std::find(OutsideRoots().begin(), OutsideRoots().end(), folder) == OutsideRoots().end())
            OutsideRoots().push_back(folder);
        return key;
    };
    fs::path p(path);
    if (p.is_absolute()) return outside(Normal(p));
    std::string cwd = Normal(fs::path(CurrentDir()) / p);
    if (StartsWith(path, "./") || StartsWith(path, "../")) return outside(cwd);
    std::string inAssets = InAssets(path);
    if (!Exists(inAssets) && Exists(cwd)) return outside(cwd);
    return inAssets;
}

// False when the file is not there; a file that is there but may not be read (not a regular file, too
// large) is read as empty with why set.
static bool ReadText(const std::string& key, std::string& out, std::string& why) {
    if (auto it = InlineFiles().find(key); it != InlineFiles().end()) {
        out = it->second;
        return true;
    }
    std::string reason;
    if (DataFile::Read(key, out, reason)) return true;
    std::error_code ec;
    if (!fs::exists(key, ec)) return false;
    why = reason;
    return true;
}

std::string Stem(const std::string& key) {
    std::string n = fs::path(key).filename().string();
    for (const char* suffix : {".asset.json", ".scene.json", ".json"})
        if (EndsWith(n, suffix)) return n.substr(0, n.size() - std::string_view(suffix).size());
    return n;
}

Parsed Parse(const std::string& key) {
    Parsed p;
    std::string text, unreadable;
    if (!ReadText(key, text, unreadable)) return p;
    p.exists = true;
    p.error.file = Display(key);
    if (!unreadable.empty()) {
        p.error.message = "cannot read: " + unreadable;
        return p;
    }
    // Deep nesting would recurse through everything that walks the tree, the parser included.
    if (int line = 0, column = 0; !DataFile::CheckNesting(text, line, column)) {
        p.error.line = line;
        p.error.column = column;
        p.error.message = "nesting deeper than " + std::to_string(DataFile::kMaxNesting) + " levels";
        return p;
    }
    try {
        auto root = std::make_shared<Json>();
        if (!ParsePlainJson(text, *root)) *root = Json::parse(text);
        p.root = std::move(root);
        p.ok = true;
    } catch (const Json::parse_error& e) {
        size_t at = std::min(static_cast<size_t>(e.byte > 0 ? e.byte - 1 : 0), text.size());
        int line = 1, column = 1;
        for (size_t i = 0; i < at; ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        std::string what = e.what();
        // nlohmann's text is "[json.exception.parse_error.101] parse error at line 3, column 5: syntax error ..."
        if (size_t colon = what.find(": ", what.find("parse error")); colon != std::string::npos) what = what.substr(colon + 2);
        p.error.file = Display(key);
        p.error.line = line;
        p.error.column = column;
        p.error.message = "invalid JSON: " + what;
    } catch (const Json::exception& e) {
        // A number beyond the range of a double ("1e309"): its text, and where it stands.
        std::string what = e.what();
        if (size_t b = what.find("] "); b != std::string::npos) what = what.substr(b + 2);
        p.error.message = "invalid JSON: " + what;
        if (size_t q1 = what.find('\''), q2 = what.rfind('\''); q1 != std::string::npos && q2 > q1) {
            if (size_t at = text.find(what.substr(q1 + 1, q2 - q1 - 1)); at != std::string::npos) {
                p.error.line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
                size_t lineStart = text.rfind('\n', at);
                p.error.column = static_cast<int>(at - (lineStart == std::string::npos ? 0 : lineStart + 1)) + 1;
            }
        }
    }
    return p;
}

std::string Brief(const Json& j) {
    std::string s = j.dump();
    if (s.size() > 40) s = s.substr(0, 37) + "...";
    return s;
}

}  // namespace Engine::Loading
