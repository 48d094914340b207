// The job accounting plug-in object, the bundle's principal class.
#pragma once

#include "JobAccountPDE.h"
#include "PanelPlugIn.h"

class JobAccountPDEPlugIn final : public PanelPlugIn<JobAccountPDE> {};
