// Every text function of the framework in one include.
#pragma once

#include "framework/text/Base64.h"
#include "framework/text/TextConversions.h"
#include "framework/text/TextEncodings.h"
#include "framework/text/TextNumbers.h"
#include "framework/text/TextPaths.h"
#include "framework/text/TextScrambler.h"
#include "framework/text/TextSearch.h"
