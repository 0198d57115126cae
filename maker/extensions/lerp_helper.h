#pragma once
// An empty component: a marker that scenes may carry. It has no fields and
// does nothing.
#include "platform/core/component.h"

class LerpHelper : public platform::Component {};
