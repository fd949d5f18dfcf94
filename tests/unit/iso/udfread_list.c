/* Lists the UDF tree of a disc image with libudfread, a reader written
 * apart from ours, and reads every file to its end. One line each:
 *
 *   V <TAB> the volume identifier
 *   S <TAB> the volume set identifier's bytes, in hexadecimal
 *   D <TAB> a folder's path
 *   F <TAB> a file's path <TAB> its size <TAB> FNV-1a (64 bits) of its bytes
 *
 * Paths are "/"-separated UTF-8 (the library gives names in modified
 * UTF-8, which writes a character outside the basic plane as two encoded
 * surrogates; they are joined here). Exits with 0 when everything was
 * read, else with 1 and the reason on standard error, where the library
 * also writes its own complaints. */
#include <udfread/udfread.h>

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int failed = 0;

/* Modified UTF-8 to UTF-8: a three-byte high surrogate followed by a
 * three-byte low one becomes the four bytes of their character. */
static void ToUtf8(const char* in, char* out, size_t size) {
    const unsigned char* s = (const unsigned char*)in;
    size_t o = 0;
    while (*s && o + 5 < size) {
        if (s[0] == 0xED && (s[1] & 0xF0) == 0xA0 && s[3] == 0xED && (s[4] & 0xF0) == 0xB0) {
            unsigned hi = 0xD000u | (unsigned)(s[1] & 0x3F) << 6 | (s[2] & 0x3F);
            unsigned lo = 0xD000u | (unsigned)(s[4] & 0x3F) << 6 | (s[5] & 0x3F);
            unsigned cp = 0x10000u + ((hi - 0xD800u) << 10) + (lo - 0xDC00u);
            out[o++] = (char)(0xF0 | cp >> 18);
            out[o++] = (char)(0x80 | (cp >> 12 & 0x3F));
            out[o++] = (char)(0x80 | (cp >> 6 & 0x3F));
            out[o++] = (char)(0x80 | (cp & 0x3F));
            s += 6;
        } else {
            out[o++] = (char)*s++;
        }
    }
    out[o] = 0;
}

static void ListFile(UDFDIR* dir, const char* name, const char* path) {
    UDFFILE* f = udfread_file_openat(dir, name);
    if (!f) {
        fprintf(stderr, "cannot open the file %s\n", path);
        failed = 1;
        return;
    }
    int64_t size = udfread_file_size(f), total = 0;
    uint64_t hash = 0xCBF29CE484222325ull;
    static unsigned char buf[1 << 16];
    for (;;) {
        ssize_t n = udfread_file_read(f, buf, sizeof buf);
        if (n < 0) {
            fprintf(stderr, "cannot read the file %s\n", path);
            failed = 1;
            break;
        }
        if (n == 0)
            break;
        for (ssize_t i = 0; i < n; ++i)
            hash = (hash ^ buf[i]) * 0x100000001B3ull;
        total += n;
    }
    if (total != size) {
        fprintf(stderr, "%s: %lld bytes read of %lld\n", path, (long long)total, (long long)size);
        failed = 1;
    }
    printf("F\t%s\t%lld\t%016llx\n", path, (long long)size, (unsigned long long)hash);
    udfread_file_close(f);
}

static void ListDir(UDFDIR* dir, const char* path, int depth) {
    if (depth > 64) {
        fprintf(stderr, "the tree is too deep at %s\n", path);
        failed = 1;
        return;
    }
    struct udfread_dirent entry;
    while (udfread_readdir(dir, &entry)) {
        if (!strcmp(entry.d_name, ".") || !strcmp(entry.d_name, ".."))
            continue;
        char name[1024], child[8192];
        ToUtf8(entry.d_name, name, sizeof name);
        snprintf(child, sizeof child, "%s/%s", path, name);
        if (entry.d_type == UDF_DT_DIR) {
            printf("D\t%s\n", child);
            UDFDIR* sub = udfread_opendir_at(dir, entry.d_name);
            if (!sub) {
                fprintf(stderr, "cannot open the folder %s\n", child);
                failed = 1;
                continue;
            }
            ListDir(sub, child, depth + 1);
            udfread_closedir(sub);
        } else if (entry.d_type == UDF_DT_REG) {
            ListFile(dir, entry.d_name, child);
        } else {
            fprintf(stderr, "%s is neither a file nor a folder\n", child);
            failed = 1;
        }
    }
}

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: udfread_list IMAGE\n");
        return 2;
    }
    udfread* udf = udfread_init();
    if (!udf || udfread_open(udf, argv[1]) < 0) {
        fprintf(stderr, "cannot open %s as UDF\n", argv[1]);
        return 1;
    }
    const char* id = udfread_get_volume_id(udf);
    char label[1024];
    ToUtf8(id ? id : "", label, sizeof label);
    printf("V\t%s\n", label);
    unsigned char set[128];
    size_t setSize = udfread_get_volume_set_id(udf, set, sizeof set);
    printf("S\t");
    for (size_t i = 0; i < setSize && i < sizeof set; ++i)
        printf("%02x", set[i]);
    printf("\n");
    UDFDIR* root = udfread_opendir(udf, "/");
    if (!root) {
        fprintf(stderr, "cannot open the root folder\n");
        failed = 1;
    } else {
        ListDir(root, "", 0);
        udfread_closedir(root);
    }
    udfread_close(udf);
    return failed;
}
