#pragma once
// The UI module in one include: elements, canvases, widgets, layouts, the
// UiSystem service, the lookups and the authored layout files.

#include "platform/ui/ui_button.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_canvas_group.h"
#include "platform/ui/ui_element.h"
#include "platform/ui/ui_find.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_layout_builder.h"
#include "platform/ui/ui_layout_group.h"
#include "platform/ui/ui_layout_loader.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_slider.h"
#include "platform/ui/ui_style.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_text.h"
