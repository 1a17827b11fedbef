#include "render/guide_tables.h"

#include "fields/bool_field_val.h"
#include "fields/ent_config.h"
#include "fields/field_ids.h"
#include "fields/field_kind.h"
#include "fields/field_val.h"
#include "foundation/term_expansion.h"
#include "records/ent_configs.h"
#include "records/record_dictionaries.h"
#include "render/text_style.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <utility>

namespace {

// A term of a table: the label in bold, and what explains it.
void AddTerm(std::vector<GUIDE_BLOCK>& blocks, const CString& term, const CString& text)
{
    GUIDE_BLOCK block;
    block.kind = GUIDE_TERM;
    block.strTerm = term;
    block.strText = text;
    block.bRunIn = TRUE;
    blocks.push_back(block);
}

// A field code as the program shows it, in the guides' mark-up.
CString Code(const CString& key) { return "{b+}<" + key + ">{b-}"; }

// The record type a link of the dictionary leads to, in the plural ("~animals~").
CString LinkTarget(const CEntConfig& config, EField field)
{
    const int slot = config.GetLinkSlotOfField(field);
    return slot >= 0 && config.GetLinkTargetReg(slot) == 1 ? "~animal~" : "contact";
}

// What a field holds, as its kind stores it.
CString WhatItHolds(const CEntConfig& config, EField field)
{
    const std::unique_ptr<CFieldVal> value(config.NewFieldVal(field));
    const DWORD flags = config.GetFieldFlags(field);
    switch (value != nullptr ? value->GetKind() : FIELD_KIND_NONE) {
        case FIELD_KIND_TEXT: return (flags & FIELDFLAG_MULTILINE) != 0 ? "Text of several lines." : "Text.";
        case FIELD_KIND_FLAG: {
            const void* words = nullptr;
            const void* alternatives = nullptr;
            config.GetFieldParams(field, &words, &alternatives);
            const CStringArray& setting =
                words != nullptr ? *static_cast<const CStringArray*>(words) : GetUserFlagWords();
            return "One of two settings, " + CBOOLFieldVal::GetPlainWord(setting, 1) + " or " +
                   CBOOLFieldVal::GetPlainWord(setting, 0) + ", or none.";
        }
        case FIELD_KIND_LINK:
            return "A link to " + CString(LinkTarget(config, field) == "contact" ? "a contact" : "an ~animal~") +
                   ": the code gives the linked record's name.";
        case FIELD_KIND_DATE: return "A date.";
        case FIELD_KIND_TIME_OF_DAY: return "A time of day.";
        case FIELD_KIND_CURRENCY: return "An amount of money.";
        case FIELD_KIND_INT: return "A whole number.";
        default: return CString();
    }
}

// The stored fields of a record type, in the dictionary's order: each label with its
// code and what it holds; then the user fields, those of a kind together.
void AddFields(const CEntConfig& config, std::vector<GUIDE_BLOCK>& blocks)
{
    std::vector<std::vector<EField>> userKinds;
    for (INT_PTR i = 0; i < config.m_allFields.GetSize(); ++i) {
        const EField field = config.m_allFields[i];
        const CString key = config.GetSpecLine(field, 3);
        if (config.m_hiddenFields.Contains(field) || key.IsEmpty())
            continue;
        if (!config.m_userFields.Contains(field)) {
            AddTerm(blocks, config.GetSpecLine(field, 0), Code(key) + " " + WhatItHolds(config, field));
            continue;
        }
        auto kind = std::find_if(userKinds.begin(), userKinds.end(), [&](const std::vector<EField>& fields) {
            return WhatItHolds(config, fields[0]) == WhatItHolds(config, field);
        });
        if (kind == userKinds.end())
            userKinds.push_back({field});
        else
            kind->push_back(field);
    }
    for (const std::vector<EField>& fields : userKinds) {
        CString codes;
        for (size_t i = 0; i < fields.size(); ++i)
            codes += CString(i == 0                   ? ""
                             : i + 1 == fields.size() ? " and "
                                                      : ", ") +
                     Code(config.GetSpecLine(fields[i], 3));
        const CString term =
            fields.size() == 1 ? config.GetSpecLine(fields[0], 0)
                               : config.GetSpecLine(fields.front(), 0) + " to " + config.GetSpecLine(fields.back(), 0);
        AddTerm(blocks, term,
                codes + " " + WhatItHolds(config, fields[0]) +
                    " User fields: give them names of your own with {b+}Configure > Advanced > User Defined Field "
                    "Names...{b-}");
    }
}

// The names the codes of a record type take that are no stored field of it, given by the
// program from the record and its relations: its fields worked out or counted, and its
// registered names, less those of its fields and those reached through its links.
void AddWorkedOutNames(const CEntConfig& config, std::vector<GUIDE_BLOCK>& blocks)
{
    auto stored = [&](const CString& key) {
        for (INT_PTR f = 0; f < config.m_allFields.GetSize(); ++f)
            if (config.GetSpecLine(config.m_allFields[f], 3).CompareNoCase(key) == 0)
                return TRUE;
        return FALSE;
    };
    auto linked = [&](const CString& key) {
        for (INT_PTR p = 0; p < config.m_linkPrefixes.GetSize(); ++p) {
            const CString& prefix = config.m_linkPrefixes[p];
            if (key.GetLength() > prefix.GetLength() && key.Left(prefix.GetLength()).CompareNoCase(prefix) == 0)
                return TRUE;
        }
        return FALSE;
    };
    // In the order of their labels, as the lists of the program show them.
    std::vector<std::pair<CString, CString>> names;
    auto add = [&](const CString& label, const CString& key) {
        if (key.IsEmpty() || stored(key) || linked(key))
            return;
        for (const auto& name : names)
            if (name.second.CompareNoCase(key) == 0)
                return;
        names.emplace_back(label, key);
    };
    for (const CFieldArray* fields : {&config.m_computedFields, &config.m_backrefFields})
        for (INT_PTR i = 0; i < fields->GetSize(); ++i)
            add(config.GetSpecLine((*fields)[i], 0), config.GetSpecLine((*fields)[i], 3));
    for (POSITION position = config.m_fieldLabels.GetStartPosition(); position != nullptr;) {
        CString key, label;
        config.m_fieldLabels.GetNextAssoc(position, key, label);
        add(label, key);
    }
    std::sort(names.begin(), names.end(), [](const auto& a, const auto& b) {
        return GetGuideSortKey(a.first).Compare(GetGuideSortKey(b.first)) < 0;
    });
    for (const auto& [label, key] : names)
        AddTerm(blocks, label, Code(key) + " Given by ~AppName~ from the record; it cannot be typed.");
}

// The links of a record type, in the order of its fields: the code of each gives the
// linked record's name, and its key before a code of the linked record's type gives
// that record's field.
void AddLinks(const CEntConfig& config, std::vector<GUIDE_BLOCK>& blocks)
{
    for (INT_PTR i = 0; i < config.m_allFields.GetSize(); ++i) {
        const EField field = config.m_allFields[i];
        int prefix = -1;
        for (INT_PTR p = 0; p < config.m_linkPrefixFields.GetSize(); ++p)
            if (config.m_linkPrefixFields[p] == field)
                prefix = static_cast<int>(p);
        if (prefix < 0)
            continue;
        const CString& key = config.m_linkPrefixes[prefix];
        const BOOL animal = LinkTarget(config, field) != "contact";
        const CString record = animal ? "~animal~" : "contact";
        const CString example = animal ? "DateOfBirth" : "Phone";
        AddTerm(blocks, config.GetSpecLine(field, 0),
                Code(key) + " gives the name of the linked " + record + "; " + Code(key) + " before another code of " +
                    (animal ? "an " : "a ") + record + " gives that field of the linked " + record + ", such as " +
                    Code(key + example) + ".");
    }
}

// A text style's text form ("Times New Roman,14,Bold SmallCaps") as a reader says it.
CString StyleInWords(const CString& textForm)
{
    CStringArray parts;
    for (int start = 0; start <= textForm.GetLength();) {
        int comma = textForm.Find(',', start);
        if (comma < 0)
            comma = textForm.GetLength();
        parts.Add(textForm.Mid(start, comma - start));
        start = comma + 1;
    }
    CString words = parts.GetSize() > 0 ? parts[0] : CString();
    if (parts.GetSize() > 1)
        words += ", " + parts[1] + " points";
    if (parts.GetSize() > 2) {
        static const struct {
            const char* attribute;
            const char* words;
        } kAttributes[] = {{"Bold", "bold"},
                           {"Italic", "italic"},
                           {"Underline", "underlined"},
                           {"SmallCaps", "small capitals"},
                           {"AllCaps", "capitals"},
                           {"FixedWidth", "fixed width"}};
        CString attributes = parts[2];
        for (const auto& attribute : kAttributes)
            if (attributes.Find(attribute.attribute) >= 0)
                words += CString(", ") + attribute.words;
    }
    return words + ".";
}

// The text styles every database starts with, less those of the pedigree charts of each
// number of generations ("3G - Parents Name"), which the guide tells of together.
void AddTextStyles(const CEntConfig&, std::vector<GUIDE_BLOCK>& blocks)
{
    const CString& all = GetStandardTextStylesText();
    for (int start = 0; start < all.GetLength();) {
        int end = all.Find(';', start);
        if (end < 0)
            end = all.GetLength();
        const CString entry = all.Mid(start, end - start);
        start = end + 1;
        const int comma = entry.Find(',');
        const CString name = entry.Left(comma);
        if (IsGenerationTextStyle(name))
            continue;
        AddTerm(blocks, name, StyleInWords(entry.Mid(comma + 1)));
    }
}

} // namespace

BOOL IsGenerationTextStyle(const char* name)
{
    // "3G - " to "8G - ".
    return name != nullptr && name[0] >= '1' && name[0] <= '9' && std::strncmp(name + 1, "G - ", 4) == 0;
}

BOOL GetGuideTable(const char* name, std::vector<GUIDE_BLOCK>& blocks)
{
    if (name == nullptr || !AreRecordTypesDefined())
        return FALSE;
    struct TABLE {
        const char* pszName;
        BOOL bAnimals;
        void (*add)(const CEntConfig& config, std::vector<GUIDE_BLOCK>& blocks);
        const char* pszKind; // what each of its terms stands for
    };
    static const TABLE kTables[] = {
        {"animal-fields", TRUE, &AddFields, "field"},        {"contact-fields", FALSE, &AddFields, "field"},
        {"animal-names", TRUE, &AddWorkedOutNames, "field"}, {"contact-names", FALSE, &AddWorkedOutNames, "field"},
        {"animal-links", TRUE, &AddLinks, "link"},           {"contact-links", FALSE, &AddLinks, "link"},
        {"text-styles", TRUE, &AddTextStyles, "text style"},
    };
    for (const TABLE& table : kTables)
        if (std::strcmp(table.pszName, name) == 0) {
            const size_t first = blocks.size();
            table.add(GetEntConfig(table.bAnimals), blocks);
            for (size_t b = first; b < blocks.size(); ++b)
                blocks[b].strKind = table.pszKind;
            return TRUE;
        }
    return FALSE;
}
