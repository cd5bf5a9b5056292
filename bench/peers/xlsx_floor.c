/* The least a program can do to write the workbook this program's .xlsx
 * export writes: libxlsxwriter in constant-memory mode, from values already
 * in memory. Reads a CSV of that export (No., Time, four values, units in
 * the titles), then times writing the same cells: the titles in the frozen
 * first row, the number, the time as a date-time serial, the values as
 * numbers with the unit in their format, columns fitted. Prints the seconds.
 *
 *   xlsx_floor FROM.csv OUT.xlsx
 */
#define _DEFAULT_SOURCE /* getline, strsep, strndup */

#include <xlsxwriter.h>

#include <libgen.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

enum { COLUMNS = 6, VALUES = 4 };

struct row {
    int number;
    double serial;
    double values[VALUES];
    unsigned char chars[VALUES]; /* the value's text, as the width counts it */
};

static int fail(const char *what)
{
    fprintf(stderr, "xlsx_floor: %s\n", what);
    return 1;
}

/* Characters, not bytes: a UTF-8 text's lead bytes. */
static int characters(const char *text, size_t bytes)
{
    int count = 0;
    for (size_t i = 0; i < bytes; ++i)
        count += ((unsigned char)text[i] & 0xC0) != 0x80;
    return count;
}

/* Days from 1970-01-01 of a proleptic Gregorian date. */
static long daysFromCivil(long y, long m, long d)
{
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

static int decimalChars(int number)
{
    int chars = number < 0 ? 2 : 1;
    for (unsigned int magnitude = number < 0 ? 0u - (unsigned int)number : (unsigned int)number; magnitude >= 10;
         magnitude /= 10)
        ++chars;
    return chars;
}

int main(int argc, char **argv)
{
    if (argc != 3)
        return fail("usage: xlsx_floor FROM.csv OUT.xlsx");
    FILE *in = fopen(argv[1], "r");
    if (!in)
        return fail("the CSV cannot be read");

    char *line = NULL;
    size_t capacity = 0;
    ssize_t length = getline(&line, &capacity, in);
    if (length <= 0)
        return fail("the CSV has no header");
    while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r'))
        line[--length] = '\0';
    char *titles[COLUMNS];
    char *units[COLUMNS] = {0};
    char *rest = line;
    for (int c = 0; c < COLUMNS; ++c) {
        titles[c] = strsep(&rest, ",");
        if (!titles[c])
            return fail("the header has fewer than six titles");
        char *open = strrchr(titles[c], '(');
        char *close = strrchr(titles[c], ')');
        if (c >= 2 && open && close > open)
            units[c] = strndup(open + 1, (size_t)(close - open - 1));
    }

    size_t count = 0, room = 1 << 16;
    struct row *rows = malloc(room * sizeof *rows);
    /* Places after the point in each value column's first text. */
    int decimals[VALUES] = {-1, -1, -1, -1};
    char *next = NULL;
    size_t nextCapacity = 0;
    while ((length = getline(&next, &nextCapacity, in)) > 0) {
        if (count == room)
            rows = realloc(rows, (room *= 2) * sizeof *rows);
        if (!rows)
            return fail("out of memory");
        struct row *row = &rows[count++];
        char *field = next;
        row->number = (int)strtol(field, &field, 10);
        int y, mo, d, h, mi, s;
        if (sscanf(field, ",%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s) != 6)
            return fail("a row has no time");
        /* As Excel's 1900 system counts from 1899-12-30, to the second. */
        const long days = daysFromCivil(y, mo, d) - daysFromCivil(1899, 12, 30);
        row->serial = (double)days + (double)((h * 3600 + mi * 60 + s) * 1000) / 86400000.0;
        field = strchr(field + 1, ',');
        for (int q = 0; q < VALUES && field; ++q) {
            char *end;
            row->values[q] = strtod(field + 1, &end);
            row->chars[q] = (unsigned char)(end - field - 1);
            if (decimals[q] < 0) {
                const char *point = memchr(field + 1, '.', (size_t)(end - field - 1));
                decimals[q] = point ? (int)(end - point - 1) : 0;
            }
            field = *end == ',' ? end : NULL;
        }
    }
    fclose(in);
    if (count == 0)
        return fail("the CSV has no rows");

    struct timespec start, stop;
    clock_gettime(CLOCK_MONOTONIC, &start);

    char *folder = strdup(argv[2]);
    lxw_workbook_options options = {.constant_memory = LXW_TRUE, .tmpdir = dirname(folder)};
    lxw_workbook *book = workbook_new_opt(argv[2], &options);
    if (!book)
        return fail("the workbook cannot be started");
    lxw_worksheet *sheet = workbook_add_worksheet(book, NULL);
    lxw_format *dateTime = workbook_add_format(book);
    format_set_num_format(dateTime, "yyyy-mm-dd hh:mm:ss");

    /* One format per number format, as the same format object on every cell
     * saves the library a look-up by contents. */
    lxw_format *formats[COLUMNS] = {0};
    char codes[COLUMNS][64] = {{0}};
    int unitChars[COLUMNS] = {0};
    for (int c = 2; c < COLUMNS; ++c) {
        int n = snprintf(codes[c], sizeof codes[c], "0");
        if (decimals[c - 2] > 0)
            n += snprintf(codes[c] + n, sizeof codes[c] - (size_t)n, ".%.*s", decimals[c - 2], "000000000000000");
        if (units[c]) {
            snprintf(codes[c] + n, sizeof codes[c] - (size_t)n, "\" %s\"", units[c]);
            unitChars[c] = 1 + characters(units[c], strlen(units[c]));
        }
        for (int earlier = 2; earlier < c && !formats[c]; ++earlier)
            if (strcmp(codes[earlier], codes[c]) == 0)
                formats[c] = formats[earlier];
        if (!formats[c]) {
            formats[c] = workbook_add_format(book);
            format_set_num_format(formats[c], codes[c]);
        }
    }

    int widths[COLUMNS];
    lxw_error error = LXW_NO_ERROR;
    for (int c = 0; c < COLUMNS; ++c) {
        error |= worksheet_write_string(sheet, 0, (lxw_col_t)c, titles[c], NULL);
        widths[c] = characters(titles[c], strlen(titles[c]));
    }
    worksheet_freeze_panes(sheet, 1, 0);
    const int timeChars = (int)strlen("yyyy-mm-dd hh:mm:ss");
    if (widths[1] < timeChars)
        widths[1] = timeChars;
    for (size_t r = 0; r < count && error == LXW_NO_ERROR; ++r) {
        const struct row *row = &rows[r];
        const lxw_row_t at = (lxw_row_t)(r + 1);
        error |= worksheet_write_number(sheet, at, 0, row->number, NULL);
        if (decimalChars(row->number) > widths[0])
            widths[0] = decimalChars(row->number);
        error |= worksheet_write_number(sheet, at, 1, row->serial, dateTime);
        for (int q = 0; q < VALUES; ++q) {
            const int c = 2 + q;
            error |= worksheet_write_number(sheet, at, (lxw_col_t)c, row->values[q], formats[c]);
            if (row->chars[q] + unitChars[c] > widths[c])
                widths[c] = row->chars[q] + unitChars[c];
        }
    }
    for (int c = 0; c < COLUMNS; ++c)
        error |= worksheet_set_column(sheet, (lxw_col_t)c, (lxw_col_t)c, widths[c] + 2, NULL);
    const lxw_error closed = workbook_close(book);
    if (error != LXW_NO_ERROR || closed != LXW_NO_ERROR)
        return fail("the workbook could not be written");

    clock_gettime(CLOCK_MONOTONIC, &stop);
    printf("%.4f\n", (double)(stop.tv_sec - start.tv_sec) + (stop.tv_nsec - start.tv_nsec) / 1e9);
    free(folder);
    free(rows);
    free(next);
    free(line);
    return 0;
}
