#pragma once
// A converter's parameter set fitted to the current phone and source, the same way for the parameter form, the
// media and SMS tabs, batch entries and the command line: the set as its file declares it (with the form's
// choices laid over it), then the converter's profile filter without a profile and with the phone, then, for a
// set that is no parameter file of the user's, the document filter with the source. So the same source and the
// same values give the same bytes on every path. A value the phone changed is named against the value the same
// fitting gives without the phone: the file's, or the source's own where the document filter sets it.
#include "CParameterChoices.h"
#include <QList>
#include <QString>

class CDocument;
class CParameters;
class CPluginBase;
class CPluginClass;
class CProfile;

// A value the phone changed: the parameter, the value asked for, the value used and why.
struct CPhoneChange
{
    QString mName;
    QString mAsked;
    QString mUsed;
    QString mReason;
};

namespace ParameterFitting {
// A batch entry's set fitted to the phone and, given a source, to it: the set as its file declares it, the profile
// filters (apply 0, then 1 with the phone), then the document filter. Returns the values the phone changed, in
// name order. Nothing without a set.
QList<CPhoneChange> FitForRun(CPluginBase* converter, CParameters* parameters, CProfile* profile,
                              CDocument* document = nullptr);
// The run log's lines for the changes, each with its line feed.
QString LogLines(const QList<CPhoneChange>& changes);

// The record's working set: the user's parameter file when one was loaded, else the default set.
CParameters* WorkingSet(const CPluginClass* record);
// The working set fitted for the form and for the media and SMS tabs: the file with the user's choices in the
// form laid over it, fitted to the phone. A choice the phone does not allow gives the nearest value it allows
// (a choice it lacks, its default) and comes back on a phone that allows it. The source's own values (tempo,
// style) replace the choices made for another source; a parameter file of the user's is not fitted to the
// source at all. changes (when given) receives the values the phone changed. Null when there is no set.
CParameters* PrepareWorkingSet(CPluginClass* record, CParameterChoices& choices, CProfile* profile, CDocument* document,
                               QList<CPhoneChange>* changes = nullptr);
} // namespace ParameterFitting
