#!/usr/bin/env bash
# The Windows program packs the same package as the Linux program from the same Intel HEX file,
# flashes it into its virtual servo's flash byte for byte as the Linux program does, and says the
# same lines on the way.
# Usage: same_flash_as_linux.sh LINUX_PROGRAM WINDOWS_PROGRAM_WORDS...
set -euo pipefail
linux=$1
shift
windows=("$@")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# A firmware past the first 16 KiB with a second part above 0x8000, so that records of every
# length and more than one erase directive go through.
seq 1 4000 >low.bin
seq 5000 6000 >high.bin
objcopy -I binary -O ihex --change-addresses 0x4000 low.bin low.hex
objcopy -I binary -O ihex --change-addresses 0x9000 high.bin high.hex
grep -v ':00000001FF' low.hex >firmware.hex
cat high.hex >>firmware.hex
pack=(pack firmware.hex --boot-id A50F --model ST-3015 --erase 4000 --erase 9000)
"$linux" "${pack[@]}" -o linux.sfw >/dev/null
"${windows[@]}" "${pack[@]}" -o windows.sfw >/dev/null
cmp linux.sfw windows.sfw

"$linux" --simulate type3 --sim-state linux flash linux.sfw --yes >linux.out 2>&1
"${windows[@]}" --simulate type3 --sim-state windows flash linux.sfw --yes >windows.out 2>&1
grep -q "Success Update!" linux.out
cmp linux/flash.bin windows/flash.bin
cmp linux/params.bin windows/params.bin
diff linux.out windows.out
