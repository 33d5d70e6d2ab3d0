#pragma once

// Registers every embedded bundle; registering one twice keeps one copy.
void registerResources();
