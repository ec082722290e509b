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

Object::Object() : id_(NextId()), alive_(std::make_shared<bool>(true)) {}
Object::Object(const Object& other) : name_(other.name_), id_(NextId()), alive_(std::make_shared<bool>(true)) {}
Object::~Object() { *alive_ = false; }

std::string TypeName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && d ? std::string(d.get()) : std::string(type.name());
}

CloneRecorder* CloneRecorder::active = nullptr;

RefBase::RefBase(Object* o) { Reset(o); }

RefBase::RefBase(const RefBase& other) : obj_(other.obj_), token_(other.token_) {
  if (CloneRecorder::active) CloneRecorder::active->refs_.insert(this);
}

RefBase::RefBase(RefBase&& other) noexcept : obj_(other.obj_), token_(std::move(other.token_)) {
  other.obj_ = nullptr;
  if (CloneRecorder::active) CloneRecorder::active->refs_.insert(this);
}

RefBase& RefBase::operator=(const RefBase& other) {
  if (this == &other) return *this;
  obj_ = other.obj_;
  token_ = other.token_;
  if (CloneRecorder::active) CloneRecorder::active->refs_.insert(this);
  return *this;
}

RefBase& RefBase::operator=(RefBase&& other) noexcept {
  if (this == &other) return *this;  // a self-move must not empty the handle
  obj_ = other.obj_;
  token_ = std::move(other.token_);
  other.obj_ = nullptr;
  if (CloneRecorder::active) CloneRecorder::active->refs_.insert(this);
  return *this;
}

RefBase::~RefBase() {
  if (CloneRecorder::active) CloneRecorder::active->refs_.erase(this);
}

void RefBase::Reset(Object* o) {
  obj_ = o;
  token_ = o ? o->lifetime() : nullptr;
}

CloneRecorder::CloneRecorder() : previous_(active) { active = this; }
CloneRecorder::~CloneRecorder() { active = previous_; }

void CloneRecorder::Remap() {
  CloneRecorder* self = active;
  active = nullptr;  // re-pointing must not record itself
  for (RefBase* r : refs_) {
    auto it = map_.find(r->raw());
    if (it != map_.end()) r->Reset(it->second);
  }
  refs_.clear();
  active = self;
}

}  // namespace bf
