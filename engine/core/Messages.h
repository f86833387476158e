#pragma once
// Messages by handler name, typed: every component that implements the handler interface gets
// the call; no receiver is required.
//   struct IHitCallback { virtual void HitCallback(const DamageInfo&) = 0; };
//   SendMessageUpwards(obj, &IHitCallback::HitCallback, info);
#include <vector>

#include "engine/core/Object.h"

namespace engine {

// To the components of o. Returns how many received it.
template <class H, class... P, class... A>
int SendMessage(Object* o, void (H::*fn)(P...), A&&... args) {
  if (!o || !o->activeInHierarchy()) return 0;
  std::vector<H*> receivers;
  // Disabled components receive messages too; inactive objects do not.
  for (auto& c : o->components())
    if (auto* h = ComponentCast<H>(c.get())) receivers.push_back(h);
  for (H* h : receivers) (h->*fn)(args...);
  return static_cast<int>(receivers.size());
}

// To o and each of its parents.
template <class H, class... P, class... A>
int SendMessageUpwards(Object* o, void (H::*fn)(P...), A&&... args) {
  std::vector<Object*> chain;
  for (Object* p = o; p; p = p->transform.parent() ? p->transform.parent()->gameObject() : nullptr)
    chain.push_back(p);
  int n = 0;
  for (Object* p : chain)
    if (p->IsAlive()) n += SendMessage(p, fn, args...);
  return n;
}

// To o and all its active children.
template <class H, class... P, class... A>
int BroadcastMessage(Object* o, void (H::*fn)(P...), A&&... args) {
  if (!o) return 0;
  int n = SendMessage(o, fn, args...);
  auto kids = o->transform.children();
  for (Transform* k : kids) n += BroadcastMessage(k->gameObject(), fn, args...);
  return n;
}

}  // namespace engine
