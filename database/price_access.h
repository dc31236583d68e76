#pragma once
// How the main program reads prices, names, curves and date ranges without
// caring where a security is held: the price database first, the manual input
// data second. Either may be missing; every function then gives its empty
// result. Curves returned belong to the caller (CPDCurve::DeletePDCurve).

#include "foundation/cdate.h"

class CPDCurve;

CPDCurve* GetDatabaseCurve(const char* code);
// A manual-data curve comes as a copy in the price-curve colour.
CPDCurve* GetCurveForCode(const char* code);
CPDCurve* GetCurveForName(const char* name);
// The database by code, else the manual data by code, else by name; copies keep their colour.
CPDCurve* GetCurveForCodeOrName(const char* code, const char* name);
// The first and last dates of the security's curve (by code, else by name).
bool GetDataDateRange(const char* code, const char* name, CDate* start, CDate* end);

double GetPriceOnDate(const char* code, const CDate& date);
const char* GetSecurityName(const char* code);
// The latest price above 0; its date goes to *date when given.
double GetLatestPriceForCode(const char* code, CDate* date);
// The latest price and, from the database, the one before it (*previous is left
// alone for manual data).
double GetLatestAndPreviousPrice(const char* code, double* previous, CDate* date);
// Latest price less the price on the weekday before it; 0 when either is unknown.
double GetLatestPriceChange(const char* code);

const CDate* GetLatestDataDay();
const CDate* GetEarliestDataDay();
int GetNumberOfDaysOfData();
int GetNumberOfDaysOfDataForCode(const char* code);
int GetMaximumDataGapForCode(const char* code);
CDate GetLatestDataDayForCode(const char* code);
bool DataExistsForCode(const char* code);

// The last weekday whose closes should be out: the day itself from 18:00, the
// weekday before until then, the Friday at a weekend.
CDate GetLastExpectedDataDay();
// The closes a code lacks, as the days to fetch: a year up to the last
// expected day when the code is not held, holds fewer than half the database's
// days or has a gap of more than 4 weekdays; else from its latest day (which may
// hold a latest price, not the close) to the last expected day when it ends
// before that day. False, with nothing set, when no close is missing: a history
// asked for then could only be empty or of days the other way round.
bool MissingCloseDays(const char* code, CDate* from, CDate* to);
// True when MissingCloseDays finds a close missing.
bool CodeNeedsMultiDayUpdate(const char* code);
