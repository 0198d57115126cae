#pragma once
#include "platform/core/scene_graph.h"
