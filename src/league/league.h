// The league layer in one include.
#pragma once

#include "league/dates.h"
#include "league/history.h"
#include "league/league_file.h"
#include "league/mbf.h"
#include "league/model.h"
#include "league/record_device.h"
#include "league/schedule_file.h"
#include "league/teams.h"
