/*
 * Turns JSON text into a Template, and a Template into live objects in a scene. BuildDocument runs
 * a Builder over the document in passes: create the objects, link parents, add components and
 * overrides, then fill in the references that reading the fields left pending. A template inside a
 * template gets a Builder of its own, with separate ids but the same scene and error list. Errors
 * don't stop a build; they pile up, and a single new one makes BuildDocument discard everything it
 * created. Nothing wakes until WakeObjects, which InstantiateAt calls after setting the pose.
 */
#include "engine/content/Template.h"

#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/content/Json.h"
#include "engine/content/JsonFields.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
using nlohmann::json;

struct Template::Doc {
  json root;
};

Template::Template(std::string path, std::shared_ptr<const Doc> doc)
    : path_(std::move(path)), doc_(std::move(doc)) {}

std::shared_ptr<Template> Template::Parse(const std::string& path, const std::string& text,
                                          std::string& error) {
  auto doc = std::make_shared<Doc>();
  std::string why;
  if (!ParseJson(text, doc->root, why)) {
    error = path + ": not valid JSON: " + why;
    return nullptr;
  }
  // Only the outer shape is checked here; entries are checked when built. Build relies on this
  // check, since indexing a const json object by a missing key is undefined.
  if (!doc->root.is_object() || !doc->root.contains("objects") ||
      !doc->root["objects"].is_array()) {
    error = path + ": expected {\"objects\": [...]}";
    return nullptr;
  }
  return std::make_shared<Template>(path, doc);
}

std::shared_ptr<Template> LoadTemplate(const std::string& path) {
  return Resources::Load<Template>(path);
}

namespace {

// The outermost document has depth 0, so a chain of 16 templates below it builds and a 17th is
// refused, which ends a template that includes itself.
constexpr int kMaxNesting = 16;
// A key outside this set is an error and so fails the whole build. "comment" is accepted but Build
// does not read it, which leaves room for notes.
const std::set<std::string> kEntryKeys = {"id",       "name",      "tag",    "layer",
                                          "active",   "transform", "parent", "components",
                                          "template", "overrides", "comment"};

// Works on one document. scene and errors are shared with nested builders; created and refs are
// its own. file is held by reference, so the path must outlive the builder.
struct Builder {
  const std::string& file;
  Scene* scene;
  std::vector<std::string>& errors;
  std::vector<Object*> created;  // every object, nested ones included, creation order
  std::vector<PendingRef> refs;
  int depth;

  std::string Where(const json& e, long long id) const {
    std::string name = e.contains("name") && e["name"].is_string() ? e["name"].get<std::string>()
                                                                   : std::string("?");
    return file + ": object '" + name + "' (id " + std::to_string(id) + ")";
  }

  void Err(const std::string& s) { errors.push_back(s); }

  // The member, or null when absent; by reference, never a copy of the subtree.
  static const json& Member(const json& o, const char* key) {
    static const json none;
    auto it = o.find(key);
    return it == o.end() ? none : *it;
  }

  bool ReadTransform(const json& t, Transform& tr, const std::string& where) {
    if (!t.is_object()) {
      Err(where + ": \"transform\" must be an object");
      return false;
    }
    std::vector<PendingRef> none;
    JsonFieldReader r(t, where + ": transform", errors, none);
    // Seeded from the current transform, so a value the reader leaves alone is written back
    // unchanged. On a template entry that is the pose the nested root already has.
    Vec3 p = tr.localPosition(), s = tr.localScale();
    Quat q = tr.localRotation();
    r("position", p);
    r("rotation", q);
    r("scale", s);
    r.Finish();
    tr.SetLocalPosition(p);
    tr.SetLocalRotation(q);
    tr.SetLocalScale(s);
    return true;
  }

  void AddComponents(Object* o, const json& list, const std::string& where) {
    if (!list.is_array()) return Err(where + ": \"components\" must be an array");
    for (auto& c : list) {
      if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
        Err(where + ": a component needs {\"type\": name}");
        continue;
      }
      std::string type = c["type"].get<std::string>();
      for (auto it = c.begin(); it != c.end(); ++it)
        if (it.key() != "type" && it.key() != "fields" && it.key() != "enabled")
          Err(where + ": component '" + type + "': unknown key '" + it.key() + "'");
      Component* comp = o->AddComponent(type);
      if (!comp) {
        Err(where + ": unknown component type '" + type + "'");
        continue;
      }
      if (c.contains("enabled")) {
        if (c["enabled"].is_boolean())
          comp->SetEnabled(c["enabled"].get<bool>());
        else
          Err(where + ": component '" + type + "': \"enabled\" must be true/false");
      }
      ReadFields(comp, Member(c, "fields"), where, type);
    }
  }

  // References can't be filled in yet, as their target may come later in the document; they wait
  // in refs until the last pass of Build.
  void ReadFields(Component* comp, const json& fields, const std::string& where,
                  const std::string& type) {
    JsonFieldReader r(fields, where + ": component '" + type + "'", errors, refs);
    comp->Fields(r);
    r.Finish();
  }

  // Field overrides on the root components of a nested template.
  void ApplyOverrides(Object* root, const json& list, const std::string& where) {
    if (!list.is_array()) return Err(where + ": \"overrides\" must be an array");
    for (auto& ov : list) {
      if (!ov.is_object() || !ov.contains("type") || !ov["type"].is_string()) {
        Err(where + ": an override needs {\"type\": name, \"fields\": {...}}");
        continue;
      }
      std::string type = ov["type"].get<std::string>();
      const ComponentType* ct = TypeRegistry::Find(type);
      Component* target = nullptr;
      // Matches the exact class, not classes derived from it; if the root has several, the last
      // one is taken. An unregistered type name ends in the same error as a missing component.
      if (ct)
        for (auto& c : root->components())
          if (std::type_index(typeid(*c)) == ct->type) target = c.get();
      if (!target) {
        Err(where + ": override of '" + type + "', which the template's root does not have");
        continue;
      }
      ReadFields(target, Member(ov, "fields"), where, type);
    }
  }

  // Builds one document; ids are local to it. Returns its root objects.
  std::vector<Object*> Build(const json& doc, Transform* parent) {
    std::map<long long, Object*> byId;
    std::vector<std::pair<Object*, long long>> parentOf;
    std::vector<std::pair<Object*, const json*>> withComponents;
    std::vector<Object*> roots;
    // Refs of this document resolve against its own ids.
    std::vector<PendingRef> outerRefs = std::move(refs);
    refs.clear();

    long long autoId = -1;
    for (auto& e : doc["objects"]) {
      if (!e.is_object()) {
        Err(file + ": every entry of \"objects\" must be an object");
        continue;
      }
      // Entries without an integer id get -1, -2 and so on, so messages can still tell them apart.
      // An explicit -1 collides with the first of these, and whichever comes second is reported as
      // a duplicate.
      long long id =
          e.contains("id") && e["id"].is_number_integer() ? e["id"].get<long long>() : autoId--;
      std::string where = Where(e, id);
      for (auto it = e.begin(); it != e.end(); ++it)
        if (!kEntryKeys.count(it.key())) Err(where + ": unknown key '" + it.key() + "'");
      if (byId.count(id)) {
        Err(where + ": duplicate id");
        continue;
      }
      Object* o = nullptr;
      if (e.contains("template")) {
        if (!e["template"].is_string()) {
          Err(where + ": \"template\" must be a resource path");
          continue;
        }
        std::string path = e["template"].get<std::string>();
        auto t = LoadTemplate(path);
        if (!t) {
          Err(where + ": template '" + path + "' could not be loaded");
          continue;
        }
        if (depth >= kMaxNesting) {
          Err(where + ": templates nested too deeply (a template includes itself?)");
          continue;
        }
        // The parent is null because the nested root is linked in this document's own parent pass.
        // t stays in scope for the whole call, which keeps the path behind file alive.
        Builder nested{t->path(), scene, errors, {}, {}, depth + 1};
        auto nroots = nested.Build(t->doc().root, nullptr);
        // Taken over before the root count is checked, so that BuildDocument can also destroy the
        // objects of a template rejected for having two roots.
        for (Object* n : nested.created) created.push_back(n);
        if (nroots.size() != 1) {
          Err(where + ": template '" + path + "' must have exactly one root object");
          continue;
        }
        o = nroots[0];
        if (e.contains("name") && e["name"].is_string()) o->name = e["name"].get<std::string>();
      } else {
        std::string name = e.contains("name") && e["name"].is_string()
                               ? e["name"].get<std::string>()
                               : std::string("Object");
        o = scene->NewObject(name);
        // Matched by EndConstruction in WakeObjects; until then the object's components stay
        // asleep while parents, fields and references are set.
        o->BeginConstruction();
        created.push_back(o);
      }
      // For a template entry the id means the nested root alone; objects deeper in that template
      // can't be reached from this document. The settings below then replace what the root got
      // from its own file.
      byId[id] = o;
      if (e.contains("tag")) {
        if (e["tag"].is_string())
          o->tag = e["tag"].get<std::string>();
        else
          Err(where + ": \"tag\" must be a string");
      }
      if (e.contains("layer")) {
        // The range is checked as long long before the cast: 4294967296 would otherwise narrow to
        // layer 0.
        if (e["layer"].is_number_integer() && e["layer"].get<long long>() >= 0 &&
            e["layer"].get<long long>() < 32)
          o->layer = static_cast<int>(e["layer"].get<long long>());
        else
          Err(where + ": \"layer\" must be 0..31");
      }
      if (e.contains("active")) {
        if (e["active"].is_boolean())
          o->SetActive(e["active"].get<bool>());
        else
          Err(where + ": \"active\" must be true/false");
      }
      if (e.contains("transform")) ReadTransform(e["transform"], o->transform, where);
      // 0 means no parent, as does a null or absent "parent", so an object with id 0 can't be
      // named as one.
      long long pid = 0;
      if (e.contains("parent") && !e["parent"].is_null()) {
        if (e["parent"].is_number_integer())
          pid = e["parent"].get<long long>();
        else
          Err(where + ": \"parent\" must be an id");
      }
      parentOf.push_back({o, pid});
      withComponents.push_back({o, &e});
    }

    for (auto& [o, pid] : parentOf) {
      if (pid == 0) {
        roots.push_back(o);
        if (parent) o->transform.SetParent(parent, false);
        continue;
      }
      auto it = byId.find(pid);
      if (it == byId.end()) {
        Err(file + ": object '" + o->name + "': parent id " + std::to_string(pid) +
            " does not exist");
        roots.push_back(o);
        continue;
      }
      // When two entries name each other as parent, the first is linked below the second, then the
      // second finds its intended parent already beneath it and is refused.
      if (it->second->transform.IsChildOf(&o->transform)) {
        Err(file + ": object '" + o->name + "': parent chain forms a cycle");
        continue;
      }
      o->transform.SetParent(&it->second->transform, false);
    }

    for (auto& [o, e] : withComponents) {
      long long id = 0;
      for (auto& [k, v] : byId)
        if (v == o) id = k;
      std::string where = Where(*e, id);
      if (e->contains("components")) AddComponents(o, (*e)["components"], where);
      // The nested build has already read its own fields and resolved its own references, so
      // overrides come last and win. References inside them resolve against this document's ids,
      // not the template's.
      if (e->contains("overrides")) {
        if (e->contains("template"))
          ApplyOverrides(o, (*e)["overrides"], where);
        else
          Err(where + ": \"overrides\" is only for template entries");
      }
    }

    for (auto& r : refs) {
      auto it = byId.find(r.id);
      if (it == byId.end()) {
        Err(r.where + ": dangling reference to id " + std::to_string(r.id));
        continue;
      }
      Component* named = nullptr;
      if (!r.component.empty()) {
        const ComponentType* ct = TypeRegistry::Find(r.component);
        if (ct)
          for (auto& c : it->second->components())
            if (std::type_index(typeid(*c)) == ct->type) named = c.get();
        if (!named) {
          Err(r.where + ": object id " + std::to_string(r.id) + " has no component '" +
              r.component + "'");
          continue;
        }
      }
      if (!r.slot.assign(it->second, named))
        Err(r.where + ": object id " + std::to_string(r.id) + " has no component of type " +
            r.slot.typeName);
    }
    refs = std::move(outerRefs);
    return roots;
  }
};

}  // namespace

std::vector<Object*> BuildDocument(const Template& t, Scene* scene, Transform* parent,
                                   std::vector<std::string>& errors) {
  // The caller's list may already hold errors; only those added by this build count as failure.
  size_t before = errors.size();
  Builder b{t.path(), scene, errors, {}, {}, 0};
  b.Build(t.doc().root, parent);
  if (errors.size() != before) {
    // Never wake half-built content.
    std::set<Object*> mine(b.created.begin(), b.created.end());
    // Only an object whose parent lies outside this build is destroyed directly; the others hang
    // below one of those. A parent passed in by the caller is not in mine, so it stays.
    for (Object* o : b.created) {
      if (!o->IsAlive()) continue;
      Transform* p = o->transform.parent();
      o->SetActive(false);
      if (!p || !mine.count(p->gameObject())) Object::Destroy(o);
    }
    return {};
  }
  return b.created;
}

void WakeObjects(const std::vector<Object*>& objects) {
  // Parents before children: sort by depth, keeping document order within a depth.
  std::vector<std::pair<int, Object*>> order;
  order.reserve(objects.size());
  for (Object* o : objects) {
    int d = 0;
    for (Transform* p = o->transform.parent(); p; p = p->parent()) ++d;
    order.push_back({d, o});
  }
  // For depths 1, 0, 1 in document order the second object wakes first, then the first and the
  // third.
  std::stable_sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.first < b.first; });
  // Waking runs hooks that may destroy objects later in the list, so each is checked when its turn
  // comes.
  for (auto& [d, o] : order)
    if (o->IsAlive()) o->EndConstruction();
}

namespace {
// Builds, places (before anything wakes) and wakes; pose is null to keep the template's own.
Object* InstantiateAt(const Template* t, Transform* parent, const Vec3* position,
                      const Quat* rotation) {
  if (!t) return nullptr;
  std::vector<std::string> errors;
  Scene* scene = parent ? parent->gameObject()->scene() : Engine::ActiveScene();
  auto objects = BuildDocument(*t, scene, parent, errors);
  for (auto& e : errors) Log::Error(e);
  if (objects.empty()) return nullptr;
  // The first created object need not be the root: a child can be listed before its parent.
  // Climbing stops below the caller's parent, or at the top when there is none.
  Object* root = objects.front();
  while (root->transform.parent() && root->transform.parent() != parent)
    root = root->transform.parent()->gameObject();
  if (position) root->transform.SetPosition(*position);
  if (rotation) root->transform.SetRotation(*rotation);
  WakeObjects(objects);
  return root;
}
}  // namespace

Object* Instantiate(const Template* t, Transform* parent) {
  return InstantiateAt(t, parent, nullptr, nullptr);
}

Object* Instantiate(const Template* t, const Vec3& position, const Quat& rotation,
                    Transform* parent) {
  return InstantiateAt(t, parent, &position, &rotation);
}

namespace {
const Template* Resolve(const Prefab& p) {
  const Template* t = p.get();
  if (!t) Log::Error("Instantiate: template '" + p.path() + "' is missing");
  return t;
}
}  // namespace

Object* Instantiate(const Prefab& p, Transform* parent) {
  return InstantiateAt(Resolve(p), parent, nullptr, nullptr);
}

Object* Instantiate(const Prefab& p, const Vec3& position, const Quat& rotation,
                    Transform* parent) {
  return InstantiateAt(Resolve(p), parent, &position, &rotation);
}

}  // namespace engine
