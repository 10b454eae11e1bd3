import tavro
tc = tavro.Timecode("01:00:00;00", "29.97df") + 30
print(tc, tc.convert_to(25), tavro.format_many([0, 2882880], format="smpte-drop"))
