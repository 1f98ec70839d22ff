// The chart of an autoplay run, as SVG text: the quests on a time line (a bar from start
// to completion, open-ended when it did not complete) above the item counts over time.
#pragma once

#include <string>

#include "app/autoplay/play_record.h"

std::string Play_Chart_Svg(const Play_Record& record);
