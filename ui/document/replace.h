#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "ui/document/editcommands.h"

namespace skrivolt {

class TEditorDocument;

// What "Ersetzen" is asked to do.
struct TReplaceRequest {
    QString find;
    QString replaceWith;
    bool regularExpression = false;
    bool matchCase = false;
    // Only in the rows the filter shows, else in all.
    bool onlyShownRows = false;

    bool operator==(const TReplaceRequest&) const = default;
};

// What a replacement would do, worked out before anything changes.
struct TReplacePlan {
    int matches = 0;
    std::vector<TTextChange> changes;
    // Why nothing can be replaced (German); empty when the request is sound.
    QString error;
};

// The replacements of `request` in the texts of `rows` of `document`.
TReplacePlan PlanReplace(const TEditorDocument& document, const std::vector<int>& rows,
                         const TReplaceRequest& request);

// The line shown before replacing: "3 Ersetzungen in 2 Texten", or why none.
QString DescribePlan(const TReplacePlan& plan);

// Works out the plan for a request, for the dialog's count.
using TReplacePlanner = std::function<TReplacePlan(const TReplaceRequest&)>;

}  // namespace skrivolt
