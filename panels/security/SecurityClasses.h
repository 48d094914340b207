// Registers the secure print plug-in's classes, each with its suffix.
#pragma once

// False when a name was taken (another copy of this plug-in registered it).
bool RegisterSecurityClasses();
