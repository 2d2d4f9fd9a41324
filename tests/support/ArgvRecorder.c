/* A program for launch tests. It records what it was started with into a folder named
 * <$PICTAVO_RECORD_DIR>/run-<pid>: argv (NUL after each argument), cwd, fds (open descriptor
 * numbers, one a line), ids ("pid pgid sid"), stdin (the file behind descriptor 0); then it
 * creates run-<pid>.done, so a test waits for that one file. */
#define _GNU_SOURCE
#include <dirent.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static FILE* OpenRecord(const char* folder, const char* name) {
  char path[PATH_MAX];
  snprintf(path, sizeof path, "%s/%s", folder, name);
  return fopen(path, "wb");
}

int main(int argc, char** argv) {
  const char* root = getenv("PICTAVO_RECORD_DIR");
  if (!root) return 2;
  /* Descriptors first, before this program opens any of its own. */
  int fds[64], count = 0;
  DIR* listing = opendir("/proc/self/fd");
  if (!listing) return 3;
  const int own = dirfd(listing);
  for (struct dirent* entry; (entry = readdir(listing)) != NULL;) {
    if (entry->d_name[0] == '.') continue;
    const int fd = atoi(entry->d_name);
    if (fd != own && count < 64) fds[count++] = fd;
  }
  closedir(listing);

  char folder[PATH_MAX];
  snprintf(folder, sizeof folder, "%s/run-%d", root, (int)getpid());
  if (mkdir(folder, 0700) != 0) return 4;
  FILE* out = OpenRecord(folder, "argv");
  for (int i = 0; i < argc; ++i) fwrite(argv[i], 1, strlen(argv[i]) + 1, out);
  fclose(out);
  char cwd[PATH_MAX] = "";
  if (!getcwd(cwd, sizeof cwd)) cwd[0] = '\0';
  out = OpenRecord(folder, "cwd");
  fputs(cwd, out);
  fclose(out);
  out = OpenRecord(folder, "fds");
  for (int i = 0; i < count; ++i) fprintf(out, "%d\n", fds[i]);
  fclose(out);
  out = OpenRecord(folder, "ids");
  fprintf(out, "%d %d %d", (int)getpid(), (int)getpgid(0), (int)getsid(0));
  fclose(out);
  char input[PATH_MAX] = "";
  const ssize_t length = readlink("/proc/self/fd/0", input, sizeof input - 1);
  input[length > 0 ? length : 0] = '\0';
  out = OpenRecord(folder, "stdin");
  fputs(input, out);
  fclose(out);
  char done[PATH_MAX + 8];
  snprintf(done, sizeof done, "%s.done", folder);
  out = fopen(done, "wb");
  if (out) fclose(out);
  return 0;
}
