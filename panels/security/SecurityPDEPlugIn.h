// The secure print plug-in object, the bundle's principal class.
#pragma once

#include "PanelPlugIn.h"
#include "SecurityPDE.h"

class SecurityPDEPlugIn final : public PanelPlugIn<SecurityPDE> {};
