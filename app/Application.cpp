#include "app/Application.h"

namespace hr {
int RunApplication(int, char**) { return 0; }
}
