/*
 * Registers the component under its name with no fields.
 */
#include "maker/extensions/lerp_helper.h"

#include "platform/core/reflect.h"

GLOOPA_COMPONENT(LerpHelper, "LerpHelper") {}
