/*
 * Builds the one settings object on first use and hands out a changeable reference to it.
 */
#include "QXSFormatSettings.h"

TFormatSettings& FormatSettings()
{
  static TFormatSettings settings;
  return settings;
}
