// The settings record (t_parameter) and its loader.
#pragma once

// Reads the settings row from "Description" and applies it (before and after the platform starts).
void settingsLoad();
