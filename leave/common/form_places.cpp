/*
 * Holds the layout tables of the leave forms, each a map from control name to rectangle in layout
 * units. The row functions return partial tables, some shifted by a given y, and joined() merges
 * them into a larger one. Nothing here touches a widget.
 */
#include "leave/common/form_places.h"

namespace leave {

FormPlaces places(std::initializer_list<Place> list)
{
    FormPlaces out;
    for (const Place& p : list)
        out.insert(QString::fromLatin1(p.name), QRect(p.x, p.y, p.w, p.h));
    return out;
}

// Tables are merged in the order given and a later one replaces an earlier entry of the same name,
// so a table of overrides must come last.
FormPlaces joined(std::initializer_list<FormPlaces> tables)
{
    FormPlaces out;
    for (const FormPlaces& t : tables)
        out.insert(t);
    return out;
}

FormPlaces movedDown(const FormPlaces& p, int dy)
{
    FormPlaces out;
    for (auto it = p.cbegin(); it != p.cend(); ++it)
        out.insert(it.key(), it.value().translated(0, dy));
    return out;
}

const FormPlaces& sharedRows()
{
    // Built once, at the first call, and shared by reference from then on; a caller that needs
    // changes works on a copy.
    static const FormPlaces rows = places({
        {"gb_1", 128, 80, 1719, 220},
        {"rb_1", 215, 168, 293, 64},
        {"rb_2", 517, 172, 293, 64},
        {"rb_3", 859, 168, 315, 72},
        {"sle_1", 1248, 156, 457, 92},
        {"dw_1", 1248, 256, 1100, 550},
        {"st_1", 1966, 164, 197, 72},
        {"sle_2", 2171, 156, 457, 92},
        {"st_2", 2706, 168, 178, 72},
        {"sle_3", 2894, 156, 457, 92},

        {"st_12", 160, 372, 174, 64},
        {"sle_8", 338, 356, 142, 92},
        {"st_13", 517, 368, 146, 68},
        {"sle_9", 677, 348, 247, 92},
        {"st_14", 978, 360, 169, 64},
        {"sle_10", 1152, 340, 178, 92},
        {"st_15", 1358, 356, 101, 64},
        {"st_16", 1481, 356, 329, 68},
        {"sle_11", 1824, 336, 786, 92},
        {"st_17", 2720, 348, 142, 64},
        {"sle_12", 2912, 332, 457, 92},

        {"st_7", 151, 556, 169, 60},
        {"ddlb_1", 343, 544, 411, 1268},
        {"st_3", 823, 556, 297, 68},
        {"sle_4", 1138, 540, 256, 92},
        {"st_6", 1422, 556, 101, 68},
        {"st_4", 1595, 552, 430, 68},
        {"sle_5", 2039, 536, 265, 92},
        {"st_8", 2322, 552, 96, 80},
        {"st_5", 2482, 556, 430, 64},
        {"sle_6", 2921, 540, 366, 92},
        {"st_9", 3337, 556, 105, 72},

        {"st_11", 169, 732, 549, 64},
        {"sle_7", 818, 712, 457, 92},
    });
    return rows;
}

// These controls continue the line of sle_7, which ends at x 1275 (818 + 457), so their y values
// are fixed to match that shared row.
FormPlaces typeRow()
{
    return places({
        {"st_26", 1371, 724, 265, 72},
        {"ddlb_2", 1755, 704, 549, 324},
        {"st_18", 2414, 724, 512, 64},
        {"sle_13", 2926, 692, 366, 96},
        {"st_19", 3328, 704, 73, 64},
    });
}

// Captions sit 16 or 20 units below the fields' top edge: with y 900 the fields start at 900,
// st_21 at 916 and st_22 at 920.
FormPlaces datesFromTo(int y)
{
    return places({
        {"st_21", 146, y + 16, 73, 64},
        {"em_1", 256, y, 475, 96},
        {"st_22", 768, y + 20, 110, 64},
        {"em_2", 878, y, 475, 96},
    });
}

FormPlaces dateRow(int y)
{
    return joined({
        datesFromTo(y),
        places({
            {"st_23", 1486, y + 20, 110, 64},
            {"sle_14", 1595, y, 183, 96},
            {"st_24", 1815, y + 20, 110, 64},
            {"st_25", 2025, y + 20, 142, 64},
            {"sle_15", 2194, y, 1207, 96},
        }),
    });
}

// The day count stands further right than in dateRow, because em_3 takes up x 1536 to 1792. There
// is no reason field, which leaves the right end to the history button.
FormPlaces travelDateRow(int y, const QString& historyButton)
{
    FormPlaces row = joined({
        datesFromTo(y),
        places({
            {"st_27", 1390, y + 20, 142, 64},
            {"em_3", 1536, y, 256, 96},
            {"st_23", 1890, y + 20, 110, 64},
            {"sle_14", 2011, y, 183, 96},
            {"st_24", 2230, y + 20, 110, 64},
        }),
    });
    // Added separately because its name is known only at run time.
    row.insert(historyButton, QRect(2853, y - 16, 544, 92));
    return row;
}

// Each button is 457 wide, so x values closer together than that make them overlap.
FormPlaces buttonRow(int y, int clearX, int saveX, int exitX)
{
    return places({
        {"cb_2", clearX, y, 457, 92},
        {"cb_1", saveX, y, 457, 92},
        {"cb_3", exitX, y, 457, 92},
    });
}

} // namespace leave
