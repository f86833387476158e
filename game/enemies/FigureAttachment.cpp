/*
 * Moves this object under a joint of a posed figure, once. Start calls Attach, which can also be
 * called earlier; attached_ turns the later call into a no-op.
 */
#include "game/enemies/FigureAttachment.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace game {

void FigureAttachment::Start() { Attach(); }

bool FigureAttachment::Attach() {
  if (attached_) return true;
  engine::PosedFigure* f =
      figure ? figure.get() : gameObject()->GetComponentInParent<engine::PosedFigure>();
  engine::Transform* j = f ? f->Joint(joint) : nullptr;
  if (!j) {
    engine::Log::Warning("FigureAttachment: '" + gameObject()->name + "' finds no joint '" + joint +
                         "'");
    attached_ = true;  // once is enough to say it
    return false;
  }
  // The local pose is read before the parent changes and written back after, so the same numbers
  // now count from the joint.
  engine::Vec3 p = transform().localPosition();
  engine::Quat r = transform().localRotation();
  transform().SetParent(j, false);
  transform().SetLocalPosition(p);
  transform().SetLocalRotation(r);
  attached_ = true;
  return true;
}

void FigureAttachment::Fields(engine::FieldVisitor& v) {
  v("figure", figure);
  v("joint", joint);
}

}  // namespace game
