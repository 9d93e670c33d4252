#pragma once
// The UI module in one include: elements, canvases, widgets, layouts, the
// UiSystem service and the lookups.

#include "platform/ui/ui_button.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_canvas_group.h"
#include "platform/ui/ui_element.h"
#include "platform/ui/ui_find.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_layout_group.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_slider.h"
#include "platform/ui/ui_style.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_text.h"
