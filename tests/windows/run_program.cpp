// run_program.cpp: a child process with its standard output and error in
// pipes, as a script or a player's console would see them.
#include "tests/windows/run_program.h"

#include <gtest/gtest.h>

#include "game/core/command_line.h"

namespace zindrel::testing {
namespace {

namespace fs = std::filesystem;

// Reads all of `pipe` until the other end is closed.
std::string drain(HANDLE pipe) {
  std::string text;
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got > 0) {
    text.append(buffer, got);
  }
  return text;
}

}  // namespace

Ran run(const fs::path& program, const std::wstring& args) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE out_read, out_write, err_read, err_write;
  CreatePipe(&out_read, &out_write, &inherit, 0);
  CreatePipe(&err_read, &err_write, &inherit, 0);
  SetHandleInformation(out_read, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(err_read, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = out_write;
  startup.hStdError = err_write;
  std::wstring command = L"\"" + program.wstring() + L"\" " + args;
  PROCESS_INFORMATION child{};
  const BOOL started =
      CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, TRUE, 0,
                     nullptr, nullptr, &startup, &child);
  CloseHandle(out_write);
  CloseHandle(err_write);
  Ran ran;
  if (started) {
    // The output is read while the program runs; its error lines, short,
    // waits in its pipe meanwhile.
    ran.out = drain(out_read);
    ran.err = drain(err_read);
    WaitForSingleObject(child.hProcess, INFINITE);
    GetExitCodeProcess(child.hProcess, &ran.status);
    CloseHandle(child.hProcess);
    CloseHandle(child.hThread);
  }
  CloseHandle(out_read);
  CloseHandle(err_read);
  EXPECT_TRUE(started) << "cannot start " << utf8(program);
  return ran;
}

}  // namespace zindrel::testing
