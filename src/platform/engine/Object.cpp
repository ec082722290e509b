/*
 * Gives each object an id and a slot whose generation tells handles whether it still lives, and
 * carries slot and generation along when handles are copied or moved. While a CloneRecorder is
 * active, copied and moved handles enter its set and leave it when destroyed, so Remap finds only
 * living handles to point at the copies. The active pointer is shared state, so nested recorders
 * must end in reverse order of their making.
 */
#include "platform/engine/Object.h"

#include <cxxabi.h>

#include <cstdlib>

#include "platform/engine/Engine.h"

namespace bf {

namespace {
uint64_t NextId() {
  if (Engine* e = Engine::current()) return e->NextObjectId();
  throw std::logic_error("an object was made with no engine current");
}
}  // namespace

uint32_t Lifetimes::Acquire() {
  if (!free_.empty()) {
    const uint32_t slot = free_.back();
    free_.pop_back();
    return slot;
  }
  generations_.push_back(0);
  return static_cast<uint32_t>(generations_.size() - 1);
}

// The id comes first, so with no engine current the throw happens before a slot is taken;
// generation_ reads slot_ and must stay declared after it.
Object::Object() : id_(NextId()), slot_(Lifetimes::Acquire()), generation_(Lifetimes::Generation(slot_)) {}
Object::Object(const Object& other)
    : name_(other.name_), id_(NextId()), slot_(Lifetimes::Acquire()), generation_(Lifetimes::Generation(slot_)) {}
Object::~Object() {
  // Changes nothing after MarkDestroyed: with generation_ 3 the slot already stands at 4, so it
  // does not move twice.
  Lifetimes::End(slot_, generation_);
  Lifetimes::Release(slot_);
}

std::string TypeName(const std::type_info& type) {
  int status = 0;
  // The demangler allocates its result with malloc, hence std::free.
  std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && d ? std::string(d.get()) : std::string(type.name());
}

CloneRecorder* CloneRecorder::active = nullptr;

RefBase::RefBase(Object* o) { Reset(o); }

// Slot and generation come from the other handle, not from its target, which may already be freed.
RefBase::RefBase(const RefBase& other) : obj_(other.obj_), slot_(other.slot_), generation_(other.generation_) {
  if (CloneRecorder::active) CloneRecorder::active->refs_.insert(this);
}

RefBase::RefBase(RefBase&& other) noexcept : obj_(other.obj_), slot_(other.slot_), generation_(other.generation_) {
  other.obj_ = nullptr;
  if (CloneRecorder::active) CloneRecorder::active->refs_.insert(this);
}

RefBase& RefBase::operator=(const RefBase& other) {
  if (this == &other) return *this;
  obj_ = other.obj_;
  slot_ = other.slot_;
  generation_ = other.generation_;
  if (CloneRecorder::active) CloneRecorder::active->refs_.insert(this);
  return *this;
}

RefBase& RefBase::operator=(RefBase&& other) noexcept {
  if (this == &other) return *this;  // a self-move must not empty the handle
  obj_ = other.obj_;
  slot_ = other.slot_;
  generation_ = other.generation_;
  other.obj_ = nullptr;
  if (CloneRecorder::active) CloneRecorder::active->refs_.insert(this);
  return *this;
}

RefBase::~RefBase() {
  if (CloneRecorder::active) CloneRecorder::active->refs_.erase(this);
}

void RefBase::Reset(Object* o) {
  obj_ = o;
  slot_ = o ? o->slot_ : 0;
  generation_ = o ? o->generation_ : 0;
}

CloneRecorder::CloneRecorder() : previous_(active) { active = this; }
CloneRecorder::~CloneRecorder() { active = previous_; }

void CloneRecorder::Remap() {
  CloneRecorder* self = active;
  active = nullptr;  // re-pointing must not record itself
  for (RefBase* r : refs_) {
    auto it = map_.find(r->raw());
    // Handles to targets outside the copied hierarchy are not in the map and stay as they are.
    if (it != map_.end()) r->Reset(it->second);
  }
  refs_.clear();
  active = self;
}

}  // namespace bf
