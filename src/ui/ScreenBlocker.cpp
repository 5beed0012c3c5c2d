#include "ui/ScreenBlocker.h"
