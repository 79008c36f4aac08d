/*
 * Defines the one LoginSettings record, starting with the header's defaults.
 */
#include "account/LoginSettings.h"

LoginSettingsRecord LoginSettings;
