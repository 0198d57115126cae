/*
 * Gives each object a token with its own id and empties it on destruction.
 */
#include "platform/core/object.h"

namespace platform {

namespace {
uint64_t g_nextId = 1;
}

Object::Object() : token_(std::make_shared<LifeToken>()) {
    token_->target = this;
    token_->id = g_nextId++;
}

Object::~Object() { token_->target = nullptr; }

}  // namespace platform
