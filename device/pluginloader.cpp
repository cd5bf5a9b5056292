#include "app/widget.h"

bool Widget::loadPlugins() { return true; }
