/*
 * Checks how links and documents are turned into a single argument for the desktop's opener, and
 * how refusals and failures reach the user. Most shell tests swap in a launcher that records its
 * calls, and a message recorder that keeps the error texts, so nothing is really started. One
 * fixture leaves the real launcher in place and puts a script named xdg-open on the PATH instead.
 * The named colours and the stored form of the custom colours are checked here too.
 */
#include "foundation/links.h"
#include "foundation/named_colours.h"
#include "foundation/shell_open.h"
#include "foundation/string_array_codec.h"
#include "foundation/term_expansion.h"
#include "platform/gui/shell.h"
#include "tests/foundation/message_recorder.h"
#include "tests/foundation/scratch_folder.h"

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The launcher hook is a plain function without a context pointer, so its record and its chosen
// result live in globals that SetUp resets for each test.
std::vector<std::pair<std::string, std::string>> g_launched;
bool g_launchWorks = true;

BOOL RecordLaunch(const CString& program, const CString& argument)
{
    g_launched.emplace_back((const char*)program, (const char*)argument);
    return g_launchWorks ? TRUE : FALSE;
}

// Replaces the process launcher for the length of one test. A test sets g_launchWorks to false to
// play a failed start.
class ShellTest : public ScratchFolderTest {
protected:
    void SetUp() override
    {
        ScratchFolderTest::SetUp();
        g_launched.clear();
        g_launchWorks = true;
        AfxSetShellLauncher(&RecordLaunch);
    }
    void TearDown() override
    {
        // The launcher hook is global to the process: left in place, it would also catch the
        // launch in RealOpenerTest, which needs the real one.
        AfxSetShellLauncher(nullptr);
        ScratchFolderTest::TearDown();
    }
    // As a member it catches message boxes from the fixture's construction until after TearDown,
    // then gives the previous handler back.
    MessageRecorder boxes;
};

TEST(Links, WebAddressAndUrlEncoding)
{
    EXPECT_STREQ("", (const char*)MakeWebAddress(""));
    EXPECT_STREQ("http://www.example.org", (const char*)MakeWebAddress("www.example.org"));
    EXPECT_STREQ("ftp://x", (const char*)MakeWebAddress("ftp://x"));
    EXPECT_STREQ("Litter%205%2f2003", (const char*)UrlEncode("Litter 5/2003"));
    // Bytes outside ASCII and control characters are encoded one byte at a time, with lower-case
    // hex digits.
    EXPECT_STREQ("a%26b%3d%e9%0a", (const char*)UrlEncode("a&b=\xe9\n"));
    EXPECT_STREQ("mailto:ann@example.org?subject=Litter%205%2f2003",
                 (const char*)MakeMailToLink("ann@example.org", "Litter 5/2003"));
    // With an empty subject the whole ?subject= part is left out.
    EXPECT_STREQ("mailto:ann@example.org", (const char*)MakeMailToLink("ann@example.org", ""));
}

TEST_F(ShellTest, LinksOpenWithOneArgumentAndCheckedScheme)
{
    EXPECT_TRUE(OpenWebSite("www.example.org"));
    // The & in the subject has to arrive as %26, because a bare one would begin a further mailto
    // field.
    EXPECT_TRUE(OpenMailTo("ann@example.org", "Litter 5/2003 & more"));
    ASSERT_EQ(2u, g_launched.size());
    EXPECT_EQ("xdg-open", g_launched[0].first);
    EXPECT_EQ("http://www.example.org", g_launched[0].second);
    EXPECT_EQ("mailto:ann@example.org?subject=Litter%205%2f2003%20%26%20more", g_launched[1].second);
    EXPECT_TRUE(boxes.texts.empty());

    // a link of any other scheme is refused with the shell's error, and
    // nothing is started
    const char* refused[] = {"javascript:alert(1)", "file:///etc/passwd", "ftp://x/y", "smb://host/share"};
    for (const char* link : refused) {
        boxes.texts.clear();
        EXPECT_FALSE(ShellOpen(link)) << link;
        ASSERT_EQ(1u, boxes.texts.size()) << link;
        EXPECT_NE(std::string::npos, boxes.texts[0].find("denied access")) << link;
    }
    // Still the two launches from above, so none of the refused links reached the launcher.
    EXPECT_EQ(2u, g_launched.size());
    EXPECT_FALSE(OpenWebSite(""));
}

// Addresses whose domain is written with letters beyond ASCII open in the domain's
// ASCII form; what the opener is handed is checked as for any other address, and a
// refused address starts nothing and is named in a warning. The texts are the
// program's, in Windows-1252: \374 is "ü", \334 "Ü", \350 "è", \373 "û", \351 "é" and
// \205 "…".
TEST_F(ShellTest, AddressesWithLettersBeyondAsciiOpenInTheirAsciiForm)
{
    // The letters are octal escapes because those end after three digits; in a hex escape the c
    // that follows in "zächter" would be read as another digit. Upper and lower case give the same
    // ASCII domain, and outer blanks are dropped. The refused rows cover user names before the
    // host, other schemes, blanks, line breaks and percent signs in the host, and for mail a
    // domain without a dot, extra fields and letters beyond ASCII before the @.
    const struct {
        bool bMail;
        const char* pszAddress;
        const char* pszOpened; // empty: refused
    } cases[] = {
        {false, "www.z\374chter.de", "http://www.xn--zchter-3ya.de"},
        {false, " https://Z\334CHTER.de:8080/welpen?wurf=A ", "https://xn--zchter-3ya.de:8080/welpen?wurf=A"},
        {false, "http://cr\350me-br\373l\351e.fr/", "http://xn--crme-brle-13ar8s.fr/"},
        {false, "http://bank.example@z\374chter.de/", ""},
        {false, "http://z\374chter.de@bank.example/", ""},
        {false, "javascript://z\374chter.de/%0aalert(1)", ""},
        {false, "file://z\374chter.de/etc/passwd", ""},
        {false, "http://z\374ch ter.de/", ""},
        {false, "http://z\374chter\205de/", ""},
        {false, "http://z\374%63hter.de/", ""},
        {false, "http://z\374chter.de/\r\nSet-Cookie", ""},
        {true, "info@z\374chter.de", "mailto:info@xn--zchter-3ya.de"},
        {true, "Anna.Meyer@M\334LLER-zucht.at", "mailto:Anna.Meyer@xn--mller-zucht-thb.at"},
        {true, "anna.m\177@z\374chter.de", ""},
        {true, "j\374rgen@z\374chter.de", ""},
        {true, "info@z\374chter", ""},
        {true, "info@z\374chter.de?cc=all@evil.example", ""},
        {true, "info@z\374chter.de?bcc=x", ""},
        {true, "info@z\374chter.de&body=x", ""},
        {true, "info@z\374chter.de\nBcc: all", ""},
        {true, "info@z\374chter..de", ""},
        {true, "info@z\374ch ter.de", ""},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.pszAddress);
        // Both records are emptied for each row because the checks below expect exact counts.
        g_launched.clear();
        boxes.texts.clear();
        const BOOL bOpened = test.bMail ? OpenMailTo(test.pszAddress, nullptr) : OpenWebSite(test.pszAddress);
        if (*test.pszOpened == '\0') {
            EXPECT_FALSE(bOpened);
            // The streamed text is evaluated only if the check fails, so front() is never called
            // on an empty list.
            EXPECT_TRUE(g_launched.empty()) << g_launched.front().second;
            ASSERT_EQ(1u, boxes.texts.size());
            EXPECT_NE(std::string::npos,
                      boxes.texts[0].find(test.bMail ? "is not an email address" : "is not a web address"));
            continue;
        }
        EXPECT_TRUE(bOpened);
        ASSERT_EQ(1u, g_launched.size());
        EXPECT_EQ("xdg-open", g_launched[0].first);
        EXPECT_EQ(test.pszOpened, g_launched[0].second);
        EXPECT_TRUE(boxes.texts.empty());
    }
    // The address a contact keeps is what the user wrote; the link carries the ASCII form.
    EXPECT_TRUE(IsValidEmailAddress("info@z\374chter.de"));
    // Validation accepts the address as typed, and conversion to ASCII is a separate step that
    // changes the domain only.
    EXPECT_STREQ("info@xn--zchter-3ya.de", (const char*)MailAddressToAscii("info@z\374chter.de"));
    EXPECT_STREQ("mailto:info@xn--zchter-3ya.de?subject=Wurf%20A",
                 (const char*)MakeMailToLink(" info@z\374chter.de ", "Wurf A"));
}

TEST_F(ShellTest, DocumentsOpenByAbsolutePath)
{
    // The name starts with a dash and holds a blank, so it would go wrong if it were passed on as
    // an option or split into words.
    std::string doc = Write("-odd name.pdf", "x");
    EXPECT_TRUE(OpenDocumentWithProgram(doc.c_str()));
    ASSERT_EQ(1u, g_launched.size());
    EXPECT_EQ(doc, g_launched[0].second);

    // a relative name goes as an absolute path, never as something that
    // could read as an option
    char cwd[4096];
    // The working directory belongs to the whole process. It is saved here and restored before the
    // next fatal check, so that a failed count cannot leave later tests in the scratch folder.
    ASSERT_NE(nullptr, getcwd(cwd, sizeof(cwd)));
    ASSERT_EQ(0, chdir(m_dir.c_str()));
    EXPECT_TRUE(ShellOpen("-odd name.pdf"));
    ASSERT_EQ(0, chdir(cwd));
    ASSERT_EQ(2u, g_launched.size());
    EXPECT_EQ(doc, g_launched[1].second);
}

TEST_F(ShellTest, FailuresAreShownInTheProgramsWords)
{
    CString missing = Path("gone.doc");
    EXPECT_FALSE(OpenDocumentWithProgram(missing));
    ASSERT_EQ(1u, boxes.texts.size());
    // A missing file is reported before any launch, which is why the launch record stays empty.
    EXPECT_EQ("Cannot access file " + std::string(missing) + ".\n\nUnable to open the document.", boxes.texts[0]);
    EXPECT_TRUE(g_launched.empty());

    // From here the files exist and the launcher itself reports failure, so the wording depends on
    // the file type: .chm gets the help file text, .txt the one about a missing association.
    g_launchWorks = false;
    boxes.texts.clear();
    std::string help = Write("manual.chm", "x");
    EXPECT_FALSE(OpenDocumentWithProgram(help.c_str()));
    ASSERT_EQ(1u, boxes.texts.size());
    EXPECT_EQ("Unable to open Help File " + help + ".", boxes.texts[0]);

    boxes.texts.clear();
    std::string text = Write("notes.txt", "x");
    EXPECT_FALSE(OpenDocumentWithProgram(text.c_str()));
    ASSERT_EQ(1u, boxes.texts.size());
    EXPECT_NE(std::string::npos, boxes.texts[0].find("There is no application associated"));
}

TEST(ShellOpen, ErrorTextsAndSchemes)
{
    EXPECT_STREQ("The specified file was not found.", ShellExecuteErrorText(2));
    // A code without a text of its own falls back to the general message.
    EXPECT_STREQ("A unknown error occurred.", ShellExecuteErrorText(4));
    EXPECT_TRUE(HasLinkScheme("https://x"));
    EXPECT_TRUE(HasLinkScheme("mailto:a@b"));
    // A drive letter before a colon is not a scheme, and neither is a colon that comes after a
    // slash.
    EXPECT_FALSE(HasLinkScheme("C:\\x.doc"));
    EXPECT_FALSE(HasLinkScheme("/tmp/a:b"));
    EXPECT_FALSE(HasLinkScheme("notes"));
}

TEST(NamedColours, NamesAndCustomColours)
{
    // Terms are shared by the whole program, so the spelling is set explicitly here and put back
    // to "grey" after the "gray" checks.
    SetTerm("grey", "grey", TRUE);
    EXPECT_STREQ("Dark magenta", (const char*)NamedColourName(RGB(128, 0, 128)));
    EXPECT_STREQ("#010203", (const char*)NamedColourName(RGB(1, 2, 3)));
    EXPECT_STREQ("Light grey", (const char*)NamedColourName(RGB(192, 192, 192)));
    SetTerm("grey", "gray", TRUE);
    // The colour name follows the current term at each call, so a changed spelling shows at once.
    EXPECT_STREQ("Light gray", (const char*)NamedColourName(RGB(192, 192, 192)));
    EXPECT_STREQ("Gray - 50", (const char*)NamedColourName(RGB(127, 127, 127)));
    SetTerm("grey", "grey", TRUE);
    // The trailing blank is part of the table entry.
    EXPECT_STREQ("Pale green ", g_aNamedColours[44].name);

    COLORREF colours[16];
    for (int i = 0; i < 16; ++i)
        colours[i] = RGB(i, 2 * i, 3 * i);
    // The saved text is an encoded string array of 17 entries: a leading marker, then the 16
    // colours, so colour i sits in entry i + 1.
    CString text = SaveCustomColours(colours);
    COLORREF loaded[16];
    EXPECT_TRUE(LoadCustomColours(loaded, text));
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(colours[i], loaded[i]);

    CStringArray parts;
    ASSERT_TRUE(DecodeStringArray(text, parts));
    // Entry 5 holds colour 4. Loading stops there: colours 0 to 3 keep their stored values, and 4
    // to 15 become white.
    parts[5] = "nonsense";
    EXPECT_FALSE(LoadCustomColours(loaded, EncodeStringArray(parts)));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(colours[i], loaded[i]);
    for (int i = 4; i < 16; ++i)
        EXPECT_EQ(RGB(255, 255, 255), loaded[i]);

    // Dropping the last entry leaves 16. The count is checked before any colour is read, so even
    // colour 0, whose entry is still good, turns white.
    parts.RemoveAt(16);
    EXPECT_FALSE(LoadCustomColours(loaded, EncodeStringArray(parts)));
    EXPECT_EQ(RGB(255, 255, 255), loaded[0]);
    ASSERT_TRUE(DecodeStringArray(text, parts));
    // A different marker in entry 0 makes the whole text unusable.
    parts[0] = "b";
    EXPECT_FALSE(LoadCustomColours(loaded, EncodeStringArray(parts)));
    EXPECT_EQ(RGB(255, 255, 255), loaded[0]);
    EXPECT_FALSE(LoadCustomColours(loaded, "\x01garbage"));
}

// Installs no recording launcher, so ShellOpen really starts a process.
class RealOpenerTest : public ScratchFolderTest {};

TEST_F(RealOpenerTest, OpenerGetsExactlyOneArgumentAndNoShell)
{
    // a stand-in opener on the PATH that records its arguments
    std::string record = Path("args.txt").GetString();
    // The script writes the number of arguments and then the first one, each on its own line. A
    // path split at its blanks would show a count above 1.
    std::string script = Write("bin/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" + record + "'\n");
    fs::permissions(script, fs::perms::owner_all);
    const char* oldPath = getenv("PATH");
    // The old value is copied because setenv may invalidate the pointer that getenv returned.
    std::string savedPath = oldPath != nullptr ? oldPath : "";
    setenv("PATH", ((m_dir / "bin").string() + ":" + savedPath).c_str(), 1);

    // If a shell ever saw this name, it would run the touch command and leave a file called pwned
    // behind.
    std::string doc = Write("x $(touch pwned); y.pdf", "x");
    MessageRecorder boxes;
    EXPECT_TRUE(ShellOpen(doc.c_str()));
    std::string recorded;
    // The opener runs on its own, so the record is polled every 50 ms, up to 100 times or about 5
    // seconds, until the file name shows up.
    for (int i = 0; i < 100 && recorded.find(".pdf") == std::string::npos; ++i) {
        usleep(50000);
        std::ifstream in(record);
        recorded.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    setenv("PATH", savedPath.c_str(), 1);
    EXPECT_EQ("1\n" + doc + "\n", recorded);
    EXPECT_FALSE(fs::exists(m_dir / "pwned"));
    // A relative path as well, since a command run by a shell would have created the file in the
    // current directory.
    EXPECT_FALSE(fs::exists("pwned"));
    EXPECT_TRUE(boxes.texts.empty());
}

} // namespace

TEST(Links, AddressesAreCheckedAndEncodedBeforeTheyOpen)
{
    struct WebCase {
        const char* pszText;
        const char* pszLink; // empty: refused
    };
    // Unlike UrlEncode, the check leaves the link's own marks such as ? & and = alone and encodes
    // only what may not stand in a link: a blank becomes %20, a quote %22 and the byte e9 %e9. A
    // scheme in capitals is accepted and kept as typed.
    const WebCase webCases[] = {
        {"www.example.org", "http://www.example.org"},
        {" https://example.org/a b?x=1&y=\"2\" ", "https://example.org/a%20b?x=1&y=%222%22"},
        {"http://example.org/caf\xe9", "http://example.org/caf%e9"},
        {"HTTP://Example.org:8080/", "HTTP://Example.org:8080/"},
        {"javascript:alert(1)", ""},
        {"ftp://example.org", ""},
        {"file:///etc/passwd", ""},
        {"http://bank.example@elsewhere.example/", ""},
        {"http:///path", ""},
        {"http://example.org/\r\nSet-Cookie", ""},
    };
    for (const WebCase& test : webCases)
        EXPECT_STREQ(test.pszLink, (const char*)MakeCheckedWebLink(test.pszText)) << test.pszText;

    struct MailCase {
        const char* pszAddress;
        BOOL bValid;
    };
    // The domain needs a dot and no empty label, and a trailing line break is refused rather than
    // trimmed.
    const MailCase mailCases[] = {
        {"ann@example.org", TRUE},
        {"ann.o'neill+goats@mail.example.co.uk", TRUE},
        {"ann@example", FALSE},
        {"@example.org", FALSE},
        {"ann@@example.org", FALSE},
        {"ann@example.org?cc=all@evil.example", FALSE},
        {"ann@example.org&body=x", FALSE},
        {"ann smith@example.org", FALSE},
        {"ann@exa mple.org", FALSE},
        {"ann@example..org", FALSE},
        {"ann@example.org\n", FALSE},
    };
    for (const MailCase& test : mailCases)
        EXPECT_EQ(test.bValid, IsValidEmailAddress(test.pszAddress)) << test.pszAddress;
    // The apostrophe is legal in an address but is encoded in the link, while + and @ stay. A null
    // subject acts like an empty one.
    EXPECT_STREQ("mailto:ann.o%27neill+goats@mail.example.co.uk",
                 (const char*)MakeMailToLink("ann.o'neill+goats@mail.example.co.uk", nullptr));
}
