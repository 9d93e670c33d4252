/*
 * Closing a section destroys its whole object, not just this component.
 */
#include "ui/menu/menu_section.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"

void MenuSection::CloseSection() { scene().Destroy(gameObject()); }
