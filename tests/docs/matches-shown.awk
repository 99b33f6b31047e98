# SPDX-License-Identifier: MIT
# awk -f matches-shown.awk SHOWN PRINTED: exit status 0 when the lines
# PRINTED are those SHOWN, where a line "..." alone (blanks around it allowed)
# in SHOWN stands for any number of lines, and a CR before a line end of
# PRINTED is dropped.
FILENAME == ARGV[1] { shown[++shownCount] = $0; next }
{ sub(/\r$/, ""); printed[++printedCount] = $0 }
END {
  # rest[i, j]: shown lines i on match printed lines j on.
  for (i = shownCount + 1; i >= 1; i--) {
    for (j = printedCount + 1; j >= 1; j--) {
      if (i > shownCount) rest[i, j] = j > printedCount
      else if (shown[i] ~ /^[ \t]*\.\.\.[ \t]*$/) rest[i, j] = rest[i + 1, j] || (j <= printedCount && rest[i, j + 1])
      else rest[i, j] = j <= printedCount && shown[i] == printed[j] && rest[i + 1, j + 1]
    }
  }
  exit !rest[1, 1]
}
