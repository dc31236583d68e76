#pragma once
// Volumes stand on 0: a value range of volumes that are all equal (a flat
// range above 0) starts at 0, or their bars would have no height. The main
// chart and the panes both fit their ranges through this.

#include "pricedata/pd_curve_type.h"

inline void StandEqualVolumesOnZero(int curveType, double* min, double max)
{
    if (curveType == PDCT_VOLUME && *min == max && max > 0.0)
        *min = 0.0;
}
