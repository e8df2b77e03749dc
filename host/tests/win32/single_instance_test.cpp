#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include <aclapi.h>

#include "helpers.h"
#include "platform/win32/single_instance.h"
#include "platform/win32/text.h"

using namespace hoopsweep;
using namespace hoopsweep::win32;
using namespace hoopsweep::testing;

TEST(InstanceMessage, RoundTripsAndRefusesAnythingMalformed) {
    // The last argument is an unpaired surrogate, which has no valid UTF-8 form, so the round trip
    // holds only if UTF-16 units are carried unchanged.
    const std::vector<InstanceMessage> messages = {
        {{}, L""},
        {{L"C:\\hoopsweep.exe"}, L"C:\\"},
        {{L"hoopsweep.exe", L"", L" \"a b\" ", L"C:\\Dunk \U0001F3C0\\x.txt", std::wstring(1, wchar_t(0xD800))},
         L"C:\\Users\\Zoé"},
    };
    for (const auto& message : messages) {
        const std::string bytes = encodeInstanceMessage(message);
        EXPECT_EQ(decodeInstanceMessage(bytes.data(), bytes.size()), message);
        // The length must match exactly: one byte less is refused, and so are two more, the size
        // of a whole extra wchar_t.
        EXPECT_EQ(decodeInstanceMessage(bytes.data(), bytes.size() - 1), std::nullopt);
        const std::string longer = bytes + std::string(2, '\0');
        EXPECT_EQ(decodeInstanceMessage(longer.data(), longer.size()), std::nullopt);
    }
    // Read as a little-endian 32-bit number, these bytes are 2147483647, with no data behind them
    // to back such a count.
    const std::string hugeCount("\xFF\xFF\xFF\x7F", 4);
    EXPECT_EQ(decodeInstanceMessage(hugeCount.data(), hugeCount.size()), std::nullopt);
    EXPECT_EQ(decodeInstanceMessage(nullptr, 0), std::nullopt);
}

namespace {

struct Received {
    std::vector<std::string> args;
    std::string cwd;
};

// Parses one JSON object per line and keeps the file's order; a malformed line throws and so fails
// the calling test.
std::vector<Received> readReceived(const std::filesystem::path& log) {
    std::vector<Received> out;
    std::istringstream lines(readBytes(log));
    for (std::string line; std::getline(lines, line);) {
        const auto json = nlohmann::json::parse(line);
        out.push_back({json["args"].get<std::vector<std::string>>(), json["cwd"].get<std::string>()});
    }
    return out;
}

std::vector<std::string> narrowAll(const std::vector<std::wstring>& args) {
    std::vector<std::string> out;
    out.reserve(args.size());
    for (const auto& a : args) out.push_back(narrow(a));
    return out;
}

}  // namespace

// A first process, then later ones: each later argument list reaches the first process
// exactly and in order, and a burst of second instances loses and doubles nothing.
TEST(SingleInstance, SecondInstancesHandTheirArgumentsToTheFirst) {
    ScratchDir dir;
    const auto log = dir.path() / L"received.jsonl";
    SetEnvironmentVariableW(L"HOOPSWEEP_PROBE_LOG", log.c_str());
    HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, L"Local\\com.hoopsweep.probe.ready");
    const auto probe = ownDirectory() / L"instance_probe.exe";

    HANDLE first = startProcess(probe, {});
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(WaitForSingleObject(ready, 60000), WAIT_OBJECT_0);

    const std::vector<std::vector<std::wstring>> sequence = {
        {L"C:\\Users\\Zoé\\Documents\\Dunk_Me_1.tmp"},
        {L"  \"C:\\Mes fichiers\\rapport final.pdf\"  "},
        {L"C:\\Dunk \U0001F3C0\\ballon \U0001F3C0.txt", L"--background"},
        {L"a\"b", L"trailing\\", L"", L"'apostrophes'"},
    };
    std::vector<std::wstring> workingDirectories;
    for (const auto& args : sequence) {
        workingDirectories.push_back(dir.path().native());
        EXPECT_EQ(finish(startProcess(probe, args, dir.path().native())), 0);
    }
    // The program itself hands over the same way.
    const auto program = ownDirectory().parent_path() / L"hoopsweep.exe";
    const bool withProgram = std::filesystem::exists(program);
    if (withProgram) {
        EXPECT_EQ(finish(startProcess(program, {L"C:\\par le programme.txt"}, dir.path().native())), 0);
    }

    std::vector<HANDLE> burst;
    burst.reserve(50);
    for (int i = 0; i < 50; ++i) burst.push_back(startProcess(probe, {L"burst-" + std::to_wstring(i)}));
    for (HANDLE process : burst) EXPECT_EQ(finish(process), 0);

    EXPECT_EQ(finish(startProcess(probe, {L"--probe-quit"})), 0);
    EXPECT_EQ(finish(first), 0);
    CloseHandle(ready);

    const std::vector<Received> received = readReceived(log);
    ASSERT_EQ(received.size(), sequence.size() + (withProgram ? 1 : 0) + burst.size() + 1);
    std::size_t at = 0;
    for (std::size_t i = 0; i < sequence.size(); ++i, ++at) {
        std::vector<std::string> expected = narrowAll(sequence[i]);
        expected.insert(expected.begin(), narrow(probe.native()));
        EXPECT_EQ(received[at].args, expected);
        EXPECT_EQ(received[at].cwd, narrow(workingDirectories[i]));
    }
    if (withProgram) {
        EXPECT_EQ(received[at].args, (std::vector<std::string>{narrow(program.native()), "C:\\par le programme.txt"}));
        ++at;
    }
    std::multiset<std::string> burstArgs;
    for (std::size_t i = 0; i < burst.size(); ++i, ++at) {
        ASSERT_EQ(received[at].args.size(), 2u);
        burstArgs.insert(received[at].args[1]);
    }
    std::multiset<std::string> expectedBurst;
    for (int i = 0; i < 50; ++i) expectedBurst.insert("burst-" + std::to_string(i));
    EXPECT_EQ(burstArgs, expectedBurst);
    EXPECT_EQ(received[at].args.back(), "--probe-quit");
}

// A first process the later ones may not open the guard of (it runs elevated, they do not):
// they are not refused, they hand over.
TEST(SingleInstance, AGuardLaterProcessesMayNotOpenStillMeansRunning) {
    ScratchDir dir;
    const auto log = dir.path() / L"received.jsonl";
    SetEnvironmentVariableW(L"HOOPSWEEP_PROBE_LOG", log.c_str());
    HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, L"Local\\com.hoopsweep.probe.ready");
    const auto probe = ownDirectory() / L"instance_probe.exe";
    HANDLE first = startProcess(probe, {});
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(WaitForSingleObject(ready, 60000), WAIT_OBJECT_0);

    // As an elevated process's guard looks to an unelevated one: nothing may open it.
    HANDLE guard = OpenMutexW(READ_CONTROL | WRITE_DAC, FALSE, L"Local\\com.hoopsweep.installer.instance");
    ASSERT_NE(guard, nullptr);
    ACL empty;
    ASSERT_TRUE(InitializeAcl(&empty, sizeof empty, ACL_REVISION));
    ASSERT_EQ(SetSecurityInfo(guard, SE_KERNEL_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &empty, nullptr),
              DWORD(ERROR_SUCCESS));
    CloseHandle(guard);
    ASSERT_EQ(CreateMutexW(nullptr, FALSE, L"Local\\com.hoopsweep.installer.instance"), nullptr);
    ASSERT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED)) << "this system does not check the guard's access";

    EXPECT_EQ(finish(startProcess(probe, {L"C:\\après élévation.txt"})), 0);
    EXPECT_EQ(finish(startProcess(probe, {L"--probe-quit"})), 0);
    EXPECT_EQ(finish(first), 0);
    CloseHandle(ready);
    const std::vector<Received> received = readReceived(log);
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].args.back(), "C:\\après élévation.txt");
}
