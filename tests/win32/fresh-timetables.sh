# Sourced by the Windows checks that compare the window with mexico-cli.exe on fresh timetables:
# writes an eleven- and a fifteen-flight timetable file into $work (eleven.csv, fifteen.csv) and
# sets their hours as ma11/am11 and ma15/am15 for the command line.
timetable() { # file name, count, Mexico City hours, Acapulco hours
  printf 'Количество рейсов,%s\nМехико-Аккапулько,%s\nАккапулько-Мехико,%s\n' "$2" "${3// /,}" "${4// /,}" >"$1"
}
ma11="4.5 6 7.5 9 10.5 12 13.5 15 17 19 21.5"
am11="5 7 8.5 10 11.5 13 14 16.5 18 20 22"
ma15="0.5 2 3.5 5 6.5 8 9.5 11 12.5 14 15.5 17 18.5 20 21.5"
am15="1 2.5 4 5.5 7 8.5 10 11.5 13 14.5 16 17.5 19 20.5 22"
timetable "$work/eleven.csv" 11 "$ma11" "$am11"
timetable "$work/fifteen.csv" 15 "$ma15" "$am15"
