/*
 * Builds bracketed typesetter mark-up from a set of chosen options. The field builders walk the
 * option table, turn the selected options into entries, reorder those by the stored field
 * settings, append them one after another and finally change the blanks of the whole text to "_".
 * The Append functions write the form of a single entry. The name builders take their own path,
 * without the reordering or the blank change. When no field is chosen the result is an empty text,
 * not an empty pair of brackets.
 */
#include "boxes/style_markup.h"

#include "boxes/style_config_info.h"
#include "foundation/replace_all.h"

#include <algorithm>
#include <vector>

CString BuildNameMarkup(int flags, const char* prefix, const char* missingPrefix, const char* pictureField)
{
    const CString fieldPrefix(prefix != nullptr ? prefix : "");
    const CString name = "<" + fieldPrefix + "TitledName>";
    CString text;
    // This opens two brackets that the "]]" at the end closes, so both tests have to stay on the
    // same flag. Everything added in between lands in the last part, which is used when the name
    // is not empty.
    if ((flags & NAME_MARKUP_MISSING_ANCESTOR) != 0)
        text += "[s[m" + name + "],,[m<" + CString(missingPrefix != nullptr ? missingPrefix : "") +
                "ShowMissingAncestorsAs>],[m";
    if (pictureField != nullptr && *pictureField != '\0')
        text += "[e,{p%|||s}\r\n,[u[m<" + fieldPrefix + pictureField + ">]]]";
    if ((flags & NAME_MARKUP_TITLE_HIGHLIGHT) != 0)
        text += "{k+}[,%!e,<$TitleHighlightStyle>,<Title>]";
    text += name;
    if ((flags & NAME_MARKUP_TITLE_HIGHLIGHT) != 0)
        text += "{k-}";
    if ((flags & NAME_MARKUP_MISSING_ANCESTOR) != 0)
        text += "]]";
    return text;
}

CString BuildAncestorNameMarkup(const CStyleOptions& options, int flags, const char* prefix, const char* missingPrefix)
{
    return BuildNameMarkup(flags, prefix, missingPrefix, HasPictureAboveName(options) ? "PictureFileName" : nullptr);
}

// The options are not consulted; passing no picture field leaves the picture part out.
CString BuildRecordNameMarkup(const CStyleOptions&, int flags, const char* prefix, const char* missingPrefix)
{
    return BuildNameMarkup(flags, prefix, missingPrefix, nullptr);
}

void AppendFieldEntry(CString& out, const char* label, const char* markup, BOOL labelsOn, BOOL showWhenEmpty)
{
    // Without showWhenEmpty the label and line end sit in the first part of an "[e" group and the
    // mark-up in the second: "Sex" and "<Sex>" give "[e,[mSex: ]%\r\n,[m<Sex>]]". With it they
    // give "Sex: <Sex>\r\n".
    if (!showWhenEmpty)
        out += "[e,[m";
    if (labelsOn && label != nullptr && *label != '\0')
        out += CString(label) + ": ";
    if (showWhenEmpty)
        out += CString(markup) + "\r\n";
    else
        out += "]%\r\n,[m" + CString(markup) + "]]";
}

void AppendConditionalFieldEntry(CString& out, const char* label, const char* markup, BOOL labelsOn)
{
    AppendFieldEntry(out, label, markup, labelsOn, FALSE);
}

void AppendTabbedFieldEntry(CString& out, const char* label, const char* markup, BOOL labelsOn, BOOL showWhenEmpty,
                            const char* lead, const char* tail)
{
    if (!showWhenEmpty)
        out += "[e,[m";
    out += lead;
    if (labelsOn) {
        if (label != nullptr && *label != '\0')
            out += CString(label) + ": ";
        // The tab is written even for an empty label, so the value still starts in the common
        // column. With lead "{L8}" and tail "{L0}", a "Sex" entry shown when empty reads "{L8}Sex:
        // {t}<Sex>{L0}\r\n".
        out += "{t}";
    }
    if (showWhenEmpty)
        out += CString(markup) + tail + "\r\n";
    else
        out += "]%" + CString(tail) + "\r\n,[m" + CString(markup) + "]]";
}

CString ReplaceCharInBuffer(const char* text, char character, char replacement)
{
    const char replacementText[2] = {replacement, '\0'};
    CString out;
    ReplaceCharWithString(out, text != nullptr ? text : "", character, replacementText);
    return out;
}

CString MakeEmptyText(int) { return CString(); }

CString ReplaceAllCopy(const char* text, const char* find, const char* replacement)
{
    CString out;
    ReplaceAll(out, text != nullptr ? text : "", find, replacement);
    return out;
}

namespace {

// One chosen field on its way from the option table to the text. The second label, second mark-up,
// combined label and tests are filled only for details fields; an empty test1 marks a field with
// one part.
struct SFieldEntry {
    int key = -1;
    CString label;
    CString label2;
    CString combinedLabel;
    CString markup;
    CString test1;
    CString markup2;
    CString test2;
    BOOL showWhenEmpty = FALSE;
};

// An ancestor template's "%s" take the ancestor's field prefix; "%%" is a
// single "%".
CString FillPrefix(const CString& markup, const char* prefix)
{
    // A "%" before another character is copied unchanged. With prefix "F", "<%sSex>" becomes
    // "<FSex>".
    CString out;
    for (const char* p = markup; *p != '\0'; ++p) {
        if (p[0] == '%' && p[1] == 's') {
            out += prefix;
            ++p;
        } else if (p[0] == '%' && p[1] == '%') {
            out += '%';
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

// The entries whose fields have settings first, in the settings' order, then
// the others in table order.
std::vector<SFieldEntry> OrderBySettings(std::vector<SFieldEntry> entries, const CStringArray& fieldSettings)
{
    std::vector<SFieldEntry> ordered;
    for (INT_PTR s = 0; s < fieldSettings.GetSize(); ++s) {
        CStyleFieldSetting setting;
        if (!setting.LoadFromString(fieldSettings[s]))
            continue;
        auto match = std::find_if(entries.begin(), entries.end(),
                                  [&](const SFieldEntry& entry) { return entry.key == setting.m_nKey; });
        if (match != entries.end()) {
            // Copy before erase, which invalidates the iterator. Taking the entry out also means
            // that a second setting with the same key does not find it again and print the field
            // twice. Entries with keys 2, 28, 0 and settings for 0, 2 come out as 0, 2, 28.
            ordered.push_back(*match);
            entries.erase(match);
        }
    }
    ordered.insert(ordered.end(), entries.begin(), entries.end());
    return ordered;
}

// Runs on the finished text, so blanks in labels and the one in ": " are changed as well: "Sex: "
// becomes "Sex:_".
CString WithoutBlanks(const CString& text) { return ReplaceCharInBuffer(text, ' ', '_'); }

// Counts characters of UTF-8 text by passing over continuation bytes (binary 10xxxxxx), so a
// two-byte letter counts once.
int CharacterCount(const CString& text)
{
    int count = 0;
    for (const char* p = text; *p != '\0'; ++p) {
        if ((static_cast<unsigned char>(*p) & 0xC0) != 0x80)
            ++count;
    }
    return count;
}

// The setting of option i when the options select it and, with the filter on, it sits
// at the anchor asked for; false otherwise.
bool TakeSelectedSetting(const CStyleConfigInfo& config, int i, const CStyleOptions& options, BOOL filterOn, int anchor,
                         CStyleFieldSetting& setting)
{
    // Options without a short label, such as the switch for field labels, do not become fields
    // even when selected.
    if (config.GetShortLabel(i).IsEmpty() || !config.IsSelected(i, options))
        return false;
    config.FindFieldSetting(i, options.m_fieldSettings, setting);
    return !filterOn || setting.m_nAnchor == anchor;
}

} // namespace

CString BuildAncestorFieldsMarkup(const CStyleOptions& options, int joinStyle, BOOL filterOn, int anchor,
                                  const char* prefix)
{
    if (joinStyle != 0 && joinStyle != 1)
        return CString();
    const CStyleConfigInfo& config = GetAncestorStyleConfig();
    const BOOL labelsOn = options.IsKeySelected(STYLE_KEY_FIELD_LABELS);
    const char* fieldPrefix = prefix != nullptr ? prefix : "";
    std::vector<SFieldEntry> entries;
    for (int i = 0; i < config.GetOptionCount(); ++i) {
        CStyleFieldSetting setting(options.m_nDefaultAnchor);
        if (!TakeSelectedSetting(config, i, options, filterOn, anchor, setting))
            continue;
        SFieldEntry entry;
        entry.key = setting.m_nKey;
        // An empty custom label is kept, and AppendFieldEntry then writes no label at all.
        entry.label = setting.m_nUseCustomLabel != 0 ? setting.m_strLabel : config.GetShortLabel(i);
        entry.markup = FillPrefix(config.GetMarkup(i), fieldPrefix);
        entry.showWhenEmpty = setting.m_nShowWhenEmpty != 0;
        entries.push_back(entry);
    }
    if (entries.empty())
        return CString();
    CString text = joinStyle == 0 ? "[\r\nj" : "[j";
    for (const SFieldEntry& entry : OrderBySettings(entries, options.m_fieldSettings))
        AppendFieldEntry(text, entry.label, entry.markup, labelsOn, entry.showWhenEmpty);
    text += "]";
    return WithoutBlanks(text);
}

CString BuildDetailsMarkup(const CStyleOptions& options, int layout, BOOL filterOn, int anchor)
{
    return BuildDetailsFieldsMarkup(options, GetDetailsStyleConfig(), options.IsKeySelected(STYLE_KEY_FIELD_LABELS),
                                    layout, filterOn, anchor);
}

CString BuildDetailsFieldsMarkup(const CStyleOptions& options, const CStyleConfigInfo& config, BOOL labelsOn,
                                 int layout, BOOL filterOn, int anchor)
{
    if (layout != 0 && layout != 1)
        return CString();
    std::vector<SFieldEntry> entries;
    for (int i = 0; i < config.GetOptionCount(); ++i) {
        CStyleFieldSetting setting(options.m_nDefaultAnchor);
        if (!TakeSelectedSetting(config, i, options, filterOn, anchor, setting))
            continue;
        SFieldEntry entry;
        entry.key = setting.m_nKey;
        const bool twoPart = !config.GetMarkup2(i).IsEmpty();
        entry.label = config.GetShortLabel(i);
        entry.label2 = config.GetShortLabel2(i);
        // For a two-part field a custom label is split at its first comma: "Bred by,Owned by"
        // gives "Bred by" and "Owned by", and the combined label below becomes "Bred by/Owned by".
        if (setting.m_nUseCustomLabel != 0) {
            entry.label = setting.m_strLabel;
            entry.label2.Empty();
            const int comma = setting.m_strLabel.Find(',');
            if (twoPart && comma >= 0) {
                entry.label = setting.m_strLabel.Left(comma);
                entry.label2 = setting.m_strLabel.Mid(comma + 1);
            }
        }
        if (twoPart)
            entry.combinedLabel = entry.label + "/" + entry.label2;
        entry.markup = config.GetMarkup(i);
        entry.test1 = config.GetTest1(i);
        entry.markup2 = config.GetMarkup2(i);
        entry.test2 = config.GetTest2(i);
        entry.showWhenEmpty = setting.m_nShowWhenEmpty != 0;
        entries.push_back(entry);
    }
    if (entries.empty())
        return CString();
    entries = OrderBySettings(entries, options.m_fieldSettings);

    CString text;
    CString lead;
    CString tail;
    if (layout == 1 && labelsOn) {
        // The three labels of an entry count towards the width, since each can be the one printed.
        // Characters are counted, not bytes. A longest label of 13, such as "Breeder/Owner", gives
        // 13 * 12 / 10 + 4 = 19 in integer arithmetic, hence "{T19}" and "{L19}".
        int longest = 0;
        for (const SFieldEntry& entry : entries) {
            for (const CString* label : {&entry.label, &entry.label2, &entry.combinedLabel})
                longest = std::max(longest, CharacterCount(*label));
        }
        const int width = longest * 12 / 10 + 4;
        text.Format("{T%d}", width);
        lead.Format("{L%d}", width);
        tail = "{L0}";
    }
    // One field's entry in the form of the layout.
    auto appendEntry = [&](const CString& label, const CString& markup, BOOL showWhenEmpty) {
        // Layout 0 takes the conditional form for every field, so showWhenEmpty has an effect only
        // in layout 1.
        if (layout == 0)
            AppendConditionalFieldEntry(text, label, markup, labelsOn);
        else
            AppendTabbedFieldEntry(text, label, markup, labelsOn, showWhenEmpty, lead, tail);
    };
    text += "[\r\nj";
    for (const SFieldEntry& entry : entries) {
        // The choice here rests on test1, while the label split above rests on the second mark-up,
        // so a two-part row in the table has to fill both.
        if (entry.test1.IsEmpty()) {
            text += "[m";
            appendEntry(entry.label, entry.markup, entry.showWhenEmpty);
            text += "]";
            continue;
        }
        // The two tests are compared: when they give the same text, one entry with the combined
        // label is printed, otherwise one entry for each part.
        text += "[s[m" + entry.test1 + "],[m" + entry.test2 + "],[m";
        appendEntry(entry.combinedLabel, entry.markup, entry.showWhenEmpty);
        text += "],[m";
        appendEntry(entry.label, entry.markup, entry.showWhenEmpty);
        appendEntry(entry.label2, entry.markup2, entry.showWhenEmpty);
        text += "]]";
    }
    text += "]";
    return WithoutBlanks(text);
}
