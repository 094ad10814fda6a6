/*
 * Turns a scene's JSON into live objects in two passes, and takes them back if either fails. The
 * first pass walks the object tree, creates objects and components, sets plain properties at once,
 * files ids under their scope, and queues parent links and component fields. The second, finish(),
 * works through those queues once the ids are known, so a reference may point to something later
 * in the file. Errors are thrown as LoadError from any depth and caught in run(), which destroys
 * the created objects. Queued entries point into the parsed documents, which the loader therefore
 * holds on to.
 */
#include "platform/io/SceneLoader.hpp"

#include <map>
#include <set>

#include "platform/io/LocatedJson.hpp"
#include "platform/schema/ComponentRegistry.hpp"
#include "platform/scene/World.hpp"

namespace av {

namespace {

// A key outside this set is an error, so a misspelt one is reported with its line instead of being
// ignored.
const std::set<std::string> kObjectKeys = {"id", "name", "tag", "layer", "active", "transform", "parent",
                                           "components", "children", "prefab", "overrides"};
// What an override may change on an object itself. Id, parent, components and children are left
// out, so an override sets values but does not add or move objects.
const std::set<std::string> kOverrideObjectKeys = {"name", "tag", "layer", "active", "transform"};

// Where a value came from: which file, at which JSON pointer, with which id scope.
struct Place {
    const LocatedJson* doc;
    std::string pointer;
    std::string scope;  // "" for the scene, "car1/" inside instance car1
};

// A component field waiting for finish(). The value points into a document held in docs; the name
// is a copy of the object's name at the time of queueing, for error messages.
struct PendingRead {
    Component* component;
    const FieldInfo* field;
    const Json* value;
    Place place;
    std::string objectName;
};

}  // namespace

// Holds the state of a load and is itself the ReadContext given to the field codecs, so their
// errors and references go through current.
struct SceneLoader::Impl : ReadContext {
    World& world;
    std::filesystem::path prefabFolder;
    // Held by pointer because places and queued values point into these documents: the vector
    // grows while prefabs are read, and the documents must not move with it.
    std::vector<std::unique_ptr<LocatedJson>> docs;
    // Keyed by scope plus id: "car1" is the root of a placed prefab, "car1/door" an object inside
    // it.
    std::map<std::string, GameObject*> ids;
    // In order of creation, a parent ahead of its nested children; this is the list to destroy
    // when the load fails.
    std::vector<GameObject*> created;
    std::vector<PendingRead> reads;
    std::vector<std::string> prefabStack;  // to catch a prefab that places itself
    struct PendingParent {
        GameObject* child;
        const Json* value;
        Place place;
    };
    std::vector<PendingParent> parents;

    // While a field is read, errors name its object, component and field.
    std::string fieldContext;
    // Current read position for errors and reference scope.
    Place current{nullptr, "", ""};
    // The pointers to go back to, one for each enter() still waiting for its leave().
    std::vector<std::string> pointerStack;

    Impl(World& w, std::filesystem::path folder) : world(w), prefabFolder(std::move(folder)) {}

    // --- ReadContext ---
    GameObject& resolveObject(std::string_view id) override {
        // The scope makes a prefab's references local: "door" read under scope "car1/" looks up
        // "car1/door", while the scene, whose scope is empty, has to write "car1/door" itself.
        auto it = ids.find(current.scope + std::string(id));
        if (it == ids.end()) fail("reference to unknown id '" + std::string(id) + "'");
        return *it->second;
    }
    [[noreturn]] void fail(const std::string& message) override { failAt(current, message); }
    // Saves the whole pointer, so leave() restores it without having to find where the last step
    // began. Calls must pair up, or later errors would name a place too deep.
    void enter(size_t index) override {
        pointerStack.push_back(current.pointer);
        current.pointer += "/" + std::to_string(index);
    }
    void enter(std::string_view key) override {
        pointerStack.push_back(current.pointer);
        current.pointer += "/" + pointerStep(key);
    }
    void leave() override {
        current.pointer = pointerStack.back();
        pointerStack.pop_back();
    }

    // Joins file, line, the field context if one is set, and the cause. lineOf() falls back to the
    // nearest located parent, so a place without a line of its own still gets one.
    [[noreturn]] void failAt(const Place& place, const std::string& message) {
        const std::string file = place.doc ? place.doc->file : "?";
        const int line = place.doc ? place.doc->lineOf(place.pointer) : 0;
        throw LoadError(file + ":" + std::to_string(line) + ": " + fieldContext + message);
    }

    // The parser's error already begins with file and line, so it is thrown unchanged. The
    // document joins docs only once it has parsed.
    const LocatedJson& parseDoc(const std::string& text, const std::string& label) {
        auto doc = std::make_unique<LocatedJson>();
        std::string error;
        if (!parseLocatedJson(text, label, *doc, error)) throw LoadError(error);
        docs.push_back(std::move(doc));
        return *docs.back();
    }

    const LocatedJson& readDoc(const std::filesystem::path& path) {
        auto doc = std::make_unique<LocatedJson>();
        std::string error;
        if (!readLocatedJson(path, *doc, error)) throw LoadError(error);
        docs.push_back(std::move(doc));
        return *docs.back();
    }

    // The place one step down, with the key escaped and the scope kept: "/objects/0" and "name"
    // give "/objects/0/name".
    static Place at(const Place& p, const std::string& step) { return Place{p.doc, p.pointer + "/" + pointerStep(step), p.scope}; }
    static Place at(const Place& p, size_t index) { return Place{p.doc, p.pointer + "/" + std::to_string(index), p.scope}; }

    void loadObjectList(const Json& root, const Place& place, GameObject* parent) {
        if (!root.is_object()) failAt(place, "a scene file is an object with \"objects\": [...]");
        // "name" and "description" are accepted here, but the load makes no use of them.
        for (auto it = root.begin(); it != root.end(); ++it)
            if (it.key() != "objects" && it.key() != "name" && it.key() != "description")
                failAt(at(place, it.key()), "unknown key '" + it.key() + "' at the top of the file");
        // Must come before the lookup below, since indexing a const JSON object by an absent key
        // is undefined.
        if (!root.contains("objects") || !root["objects"].is_array())
            failAt(place, "expected \"objects\": [...] at the top of the file");
        const Json& list = root["objects"];
        const Place listPlace = at(place, "objects");
        for (size_t i = 0; i < list.size(); ++i) loadObject(list[i], at(listPlace, i), parent);
    }

    // Absent keys leave their part of the transform alone, so an override with just "position"
    // keeps the prefab's rotation and scale.
    void readTransform(GameObject& object, const Json& j, const Place& place) {
        if (!j.is_object()) failAt(place, "expected \"transform\": {\"position\", \"rotation\", \"scale\"}");
        current = place;
        for (auto it = j.begin(); it != j.end(); ++it) {
            const Place p = at(place, it.key());
            // Set before the read, because the codec reports through fail(), which takes its file
            // and line from current.
            current = p;
            Vec3 v;
            if (it.key() == "position") {
                FieldCodec<Vec3>::read(it.value(), v, *this);
                object.transform().setLocalPosition(v);
            } else if (it.key() == "rotation") {
                FieldCodec<Vec3>::read(it.value(), v, *this);
                object.transform().setLocalEulerAngles(v);
            } else if (it.key() == "scale") {
                FieldCodec<Vec3>::read(it.value(), v, *this);
                object.transform().setLocalScale(v);
            } else {
                failAt(p, "unknown key '" + it.key() + "' in a transform");
            }
        }
    }

    // Sets the properties that are present and leaves the others as they are. An object's own
    // values and later overrides both come through here, with different sets of allowed keys.
    void readObjectProperties(GameObject& object, const Json& j, const Place& place, const std::set<std::string>& allowed) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            const Place p = at(place, key);
            if (!allowed.count(key)) failAt(p, "unknown key '" + key + "' in an object");
            const Json& v = it.value();
            if (key == "name" || key == "tag") {
                if (!v.is_string()) failAt(p, "expected a text for \"" + key + "\"");
                if (key == "name") object.setName(v.get<std::string>());
                else object.setTag(v.get<std::string>());
            } else if (key == "layer") {
                // An unsigned number too large for long long turns negative in the conversion,
                // such as 18446744073709551615 into -1, and is refused like any other value
                // outside 0 to 31.
                if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > 31 || v.is_number_unsigned() && v.get<unsigned long long>() > 31)
                    failAt(p, "expected a layer 0 to 31");
                object.setLayer(static_cast<int>(v.get<long long>()));
            } else if (key == "active") {
                if (!v.is_boolean()) failAt(p, "expected true or false for \"active\"");
                object.setActive(v.get<bool>());
            } else if (key == "transform") {
                readTransform(object, v, p);
            }
        }
    }

    // emplace keeps the first holder of a key, so a repeated id in one scope fails, while the same
    // id in two instances makes two keys, such as "car1/door" and "car2/door".
    void registerId(const std::string& id, GameObject& object, const Place& place) {
        if (!ids.emplace(place.scope + id, &object).second) failAt(at(place, "id"), "duplicate id '" + id + "'");
    }

    // Creates one object and, by recursion, its children. The order matters: a prefab is built
    // first, then the values written beside it replace the prefab's, then components and children
    // are added, and overrides come last, when the ids they name exist.
    GameObject& loadObject(const Json& j, const Place& place, GameObject* parent) {
        if (!j.is_object()) failAt(place, "expected an object {...}");
        for (auto it = j.begin(); it != j.end(); ++it)
            if (!kObjectKeys.count(it.key())) failAt(at(place, it.key()), "unknown key '" + it.key() + "' in an object");

        std::string id;
        if (j.contains("id")) {
            if (!j["id"].is_string() || j["id"].get<std::string>().empty()) failAt(at(place, "id"), "expected a text id");
            id = j["id"].get<std::string>();
            // '#' separates id from type in references and override keys, and '@' opens a
            // reference, so neither can be part of an id.
            if (id.find_first_of("#@") != std::string::npos) failAt(at(place, "id"), "an id may not hold '#' or '@'");
        }

        GameObject* object = nullptr;
        if (j.contains("prefab")) {
            if (!j["prefab"].is_string()) failAt(at(place, "prefab"), "expected a prefab name");
            // The id becomes the scope of everything inside the instance, which is what keeps the
            // ids of two instances apart.
            if (id.empty()) failAt(place, "a placed prefab needs an \"id\"");
            // Scopes nest: a prefab placed as "wheel" inside "car1" gets "car1/wheel/". The nested
            // loadObject() has already put the root in created, so it is not added again here.
            object = &instantiatePrefab(j["prefab"].get<std::string>(), at(place, "prefab"), place.scope + id + "/", parent);
        } else {
            object = &world.createObject("GameObject");
            // Recorded before the next step that can fail, so that run() can destroy it.
            created.push_back(object);
            if (parent) object->setParent(parent, false);
        }
        if (!id.empty()) registerId(id, *object, place);
        // A plain object without a name takes its id; a placed prefab keeps the name it was built
        // with.
        if (!j.contains("prefab") && !j.contains("name") && !id.empty()) object->setName(id);

        std::set<std::string> props = {"name", "tag", "layer", "active", "transform"};
        // A copy holding the plain properties alone, as readObjectProperties() refuses other keys.
        // It is read at once and nothing queued may point into it, because it ends with this call.
        Json own = Json::object();
        for (const auto& key : props)
            if (j.contains(key)) own[key] = j[key];
        // Lines of the copied keys stay those of the original places.
        readObjectProperties(*object, own, place, props);

        if (j.contains("parent")) {
            if (parent) failAt(at(place, "parent"), "a nested object already has its parent");
            // Linked in finish(), since the parent may stand further down the file.
            parents.push_back({object, &j["parent"], at(place, "parent")});
        }
        if (j.contains("components")) loadComponents(*object, j["components"], at(place, "components"));
        if (j.contains("children")) {
            const Json& kids = j["children"];
            const Place kidsPlace = at(place, "children");
            if (!kids.is_array()) failAt(kidsPlace, "expected \"children\": [...]");
            for (size_t i = 0; i < kids.size(); ++i) loadObject(kids[i], at(kidsPlace, i), object);
        }
        if (j.contains("overrides")) {
            if (!j.contains("prefab")) failAt(at(place, "overrides"), "\"overrides\" belongs to a placed prefab");
            // Ids are looked up in the instance's scope, but the place keeps the outer one, so a
            // reference written in an override resolves in the scope of the file that wrote it.
            applyOverrides(j["overrides"], at(place, "overrides"), place.scope + id + "/");
        }
        return *object;
    }

    void loadComponents(GameObject& object, const Json& list, const Place& place) {
        if (!list.is_array()) failAt(place, "expected \"components\": [...]");
        for (size_t i = 0; i < list.size(); ++i) {
            const Json& c = list[i];
            const Place p = at(place, i);
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                failAt(p, "expected a component {\"type\": \"Name\", ...}");
            const std::string type = c["type"].get<std::string>();
            const TypeInfo* info = world.registry().find(type);
            if (!info) failAt(at(p, "type"), "unknown component type '" + type + "'");
            // Components exist before finish() reads the first field, so a field may refer to one
            // created later.
            Component& component = object.addComponent(info->create(), info);
            for (auto it = c.begin(); it != c.end(); ++it) {
                if (it.key() == "type") continue;
                // Handled here for components of every type, not looked up among the type's
                // fields.
                if (it.key() == "enabled") {
                    if (!it.value().is_boolean()) failAt(at(p, "enabled"), "expected true or false for \"enabled\"");
                    component.setEnabled(it.value().get<bool>());
                    continue;
                }
                queueField(component, *info, it.key(), it.value(), at(p, it.key()), object.name());
            }
        }
    }

    // Checks the field's name now and leaves its value to finish(). Entries are read in the order
    // queued, so an override, queued after the prefab's own value, replaces it.
    void queueField(Component& component, const TypeInfo& info, const std::string& key, const Json& value,
                    const Place& place, const std::string& objectName) {
        const FieldInfo* field = info.field(key);
        if (!field) failAt(place, "unknown field '" + key + "' of " + info.name + " on object '" + objectName + "'");
        reads.push_back(PendingRead{&component, field, &value, place, objectName});
    }

    GameObject& instantiatePrefab(const std::string& name, const Place& place, const std::string& scope, GameObject* parent) {
        // The name is the stem of a file in the prefab folder, not a path, so separators and ".."
        // are refused.
        if (name.empty() || name.find("..") != std::string::npos || name.find('/') != std::string::npos ||
            name.find('\\') != std::string::npos)
            failAt(place, "bad prefab name '" + name + "'");
        // The stack holds the prefabs still being built, so A placing B placing A fails instead of
        // recursing without end. Two instances side by side are fine, since the first is popped by
        // then.
        for (const auto& open : prefabStack)
            if (open == name) failAt(place, "prefab '" + name + "' places itself");
        const auto path = prefabFolder / (name + ".json");
        if (!std::filesystem::exists(path)) failAt(place, "unknown prefab '" + name + "' (no " + path.string() + ")");
        // Each instance parses the file again and has its own document.
        const LocatedJson& doc = readDoc(path);
        prefabStack.push_back(name);
        const Place root{&doc, "", scope};
        // Exactly one root, since the instance's id, parent and properties apply to a single
        // object.
        if (!doc.root.is_object() || !doc.root.contains("objects") || !doc.root["objects"].is_array() ||
            doc.root["objects"].size() != 1)
            failAt(root, "a prefab file holds \"objects\": [one root object]");
        GameObject& object = loadObject(doc.root["objects"][0], at(at(root, "objects"), 0), parent);
        prefabStack.pop_back();
        return object;
    }

    void applyOverrides(const Json& overrides, const Place& place, const std::string& scope) {
        if (!overrides.is_object()) failAt(place, "expected \"overrides\": {\"id\": {...}, \"id#Type\": {...}}");
        for (auto it = overrides.begin(); it != overrides.end(); ++it) {
            const Place p = at(place, it.key());
            if (!it.value().is_object()) failAt(p, "expected {...} of values to override");
            std::string id = it.key(), type;
            // "body#Renderer" splits into id "body" and type "Renderer". Without '#' the type
            // stays empty and the values go to the object itself.
            if (auto hash = id.find('#'); hash != std::string::npos) {
                type = id.substr(hash + 1);
                id = id.substr(0, hash);
            }
            // "body" under scope "car1/" finds "car1/body"; an object of an instance nested in the
            // prefab is reached as "wheel/hub".
            auto found = ids.find(scope + id);
            if (found == ids.end()) failAt(p, "override of unknown id '" + id + "' in the prefab");
            GameObject& target = *found->second;
            if (type.empty()) {
                readObjectProperties(target, it.value(), p, kOverrideObjectKeys);
                continue;
            }
            Component* component = target.getComponent(type);
            if (!component) failAt(p, "object '" + id + "' of the prefab has no " + type + " component");
            for (auto f = it.value().begin(); f != it.value().end(); ++f)
                queueField(*component, *component->typeInfo(), f.key(), f.value(), at(p, f.key()), target.name());
        }
    }

    // Runs after the whole tree is loaded, when the ids of the scene and its prefabs are in the
    // map.
    void finish() {
        for (const auto& pp : parents) {
            current = pp.place;
            Ref<GameObject> parent = readObjectReference(*pp.value, *this);
            if (!parent) failAt(pp.place, "expected a parent reference \"@id\"");
            try {
                // A cycle comes back as std::invalid_argument, which knows no file or line, so it
                // is turned into a located error.
                pp.child->setParent(&parent.get(), false);
            } catch (const std::invalid_argument&) {
                failAt(pp.place, "an object cannot be its own ancestor");
            }
        }
        for (const auto& r : reads) {
            current = r.place;
            pointerStack.clear();
            fieldContext = "object '" + r.objectName + "', component " + r.component->typeName() + ", field " +
                           r.field->name + ": ";
            try {
                r.field->read(*r.component, *r.value, *this);
            } catch (const LoadError&) {
                // Already carries file, line and field context; going through failAt() again would
                // add them twice.
                throw;
            } catch (const std::exception& e) {
                failAt(r.place, e.what());
            }
        }
        fieldContext.clear();
    }

    // The parse step comes in as a callback so that its LoadError is caught here too, and loading
    // from a file or from text shares one rollback.
    bool run(const std::function<const LocatedJson&()>& parse, std::string& error, std::vector<GameObject*>* out) {
        try {
            const LocatedJson& doc = parse();
            loadObjectList(doc.root, Place{&doc, "", ""}, nullptr);
            finish();
        } catch (const LoadError& e) {
            error = e.what();
            world.destroyImmediately(created);
            created.clear();
            return false;
        }
        // Written on success only; after a failure the caller's list is as it was.
        if (out) *out = created;
        return true;
    }
};

SceneLoader::SceneLoader(World& world, std::filesystem::path prefabFolder)
    : impl_(std::make_unique<Impl>(world, std::move(prefabFolder))) {}
SceneLoader::~SceneLoader() = default;

bool SceneLoader::loadFile(const std::filesystem::path& file, std::string& error, std::vector<GameObject*>* created) {
    return impl_->run([&]() -> const LocatedJson& { return impl_->readDoc(file); }, error, created);
}

bool SceneLoader::loadText(const std::string& text, const std::string& fileLabel, std::string& error,
                           std::vector<GameObject*>* created) {
    return impl_->run([&]() -> const LocatedJson& { return impl_->parseDoc(text, fileLabel); }, error, created);
}

}  // namespace av
