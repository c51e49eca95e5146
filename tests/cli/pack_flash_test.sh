#!/usr/bin/env bash
# A firmware made into Intel HEX by objcopy, packed and flashed through servotune-cli, lands in
# the virtual servo's flash at its address with 0xFF everywhere else; a refused package, input or
# backup leaves the flash as it was, with exit status 1, and a usage error exits 2.
set -euo pipefail
# The program, as the words that start it (a Windows program: wine and its path).
cli=("$@")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

blank() { head -c "$1" /dev/zero | tr '\0' '\377'; }
expect_status() {
  local want=$1
  shift
  local got=0
  "$@" >out.txt 2>&1 </dev/null || got=$?
  if [ "$got" -ne "$want" ]; then
    echo "exit $got instead of $want: $*" >&2
    cat out.txt >&2
    exit 1
  fi
}

seq 1 900 >firmware.bin
objcopy -I binary -O ihex --change-addresses 0x2000 firmware.bin firmware.hex
size=$(stat -c %s firmware.bin)
{ blank 8192; cat firmware.bin; blank $((65536 - 8192 - size)); } >expected.bin

expect_status 0 "${cli[@]}" pack firmware.hex --boot-id A50F --model ST-3015 -o firmware.sfw
expect_status 0 "${cli[@]}" --simulate type3 --sim-state servo flash firmware.sfw --yes
grep -q "Success Update!" out.txt
cmp expected.bin servo/flash.bin

expect_status 0 "${cli[@]}" pack firmware.hex --boot-id A50F --model ST-4020 -o other.sfw
expect_status 1 "${cli[@]}" --simulate type3 --sim-state servo flash other.sfw --yes
grep -q "Error 1031:Firmware is incorrect." out.txt
cmp expected.bin servo/flash.bin

# --backup saves the servo's parameters and service image before the boot loader hears a word;
# a backup that cannot be written refuses the update.
expect_status 1 "${cli[@]}" --simulate type3 --sim-state servo flash other.sfw --yes --backup no/b.svo
grep -q "Cannot back up the servo" out.txt
if grep -q "Boot Version" out.txt; then
  echo "the boot loader was entered although the backup failed" >&2
  exit 1
fi
expect_status 0 "${cli[@]}" --simulate type3 --sim-state servo flash firmware.sfw --yes --backup b.svo
grep -q "Success Update!" out.txt
cmp b.svo servo/params.bin
test "$(stat -c %s b.svc)" -eq 512
expect_status 2 "${cli[@]}" --simulate type3 flash firmware.sfw --backup b.svc

# An output that is also an input, under its own name, a hard link or the backup's image name, is
# a usage error before the servo hears a word; every input stays as it was.
cp firmware.sfw fw.svc
ln firmware.sfw hard.sfw
cp b.svo profile.svo
cp firmware.hex keep.hex
for clash in "flash firmware.sfw --yes --backup firmware.sfw" \
  "flash firmware.sfw --yes --backup hard.sfw" \
  "flash fw.svc --yes --backup fw.svo" \
  "produce profile.svo --family type3 --log profile.svo" \
  "pack firmware.hex --boot-id A50F --model ST-3015 -o firmware.hex"; do
  # shellcheck disable=SC2086
  expect_status 2 "${cli[@]}" --simulate type3 --sim-state servo $clash
  grep -q "which it would overwrite" out.txt
  if grep -q "Adapter plug-in!" out.txt; then
    echo "the adapter was used although the command line was refused: $clash" >&2
    exit 1
  fi
done
cmp fw.svc firmware.sfw
cmp hard.sfw firmware.sfw
cmp b.svo profile.svo
cmp keep.hex firmware.hex

sed '3s/^:10\(.*\)\(..\)\r$/:10\1FF\r/' firmware.hex >damaged.hex
expect_status 1 "${cli[@]}" pack damaged.hex --boot-id A50F --model ST-3015 -o damaged.sfw
grep -q "line 3: checksum error" out.txt
expect_status 2 "${cli[@]}" pack firmware.hex --boot-id A5 --model ST-3015 -o firmware.sfw
expect_status 2 "${cli[@]}" pack firmware.hex --boot-id A50F --model '   ' -o blank.sfw
grep -q "must hold a character other than blanks" out.txt

# Intel HEX as editors and toolchains leave it: a byte-order mark packs as if it were not there;
# a firmware linked high is refused with its address and packs once rebased as suggested; bytes
# written twice and lines after the end are taken with a warning.
{ printf '\357\273\277'; cat firmware.hex; } >bom.hex
expect_status 0 "${cli[@]}" pack bom.hex --boot-id A50F --model ST-3015 -o bom.sfw
cmp bom.sfw firmware.sfw
objcopy -I binary -O ihex --change-addresses 0x08000000 firmware.bin high.hex
expect_status 1 "${cli[@]}" pack high.hex --boot-id A50F --model ST-3015 -o high.sfw
grep -q "line 2: data at 0x08000000 lies past 64 KiB" out.txt
rebase=$(grep -o 'objcopy -I ihex -O ihex --change-addresses -0x[0-9A-F]*' out.txt)
$rebase high.hex low.hex
expect_status 0 "${cli[@]}" pack low.hex --boot-id A50F --model ST-3015 -o low.sfw
printf ':0100100042AD\r\n:0100100043AC\r\n:00000001FF\r\nleft over\r\n' >twice.hex
expect_status 0 "${cli[@]}" pack twice.hex --boot-id A50F --model ST-3015 -o twice.sfw
grep -q "twice.hex: warning: line 2 writes 0x0010 again with another value" out.txt
grep -q "twice.hex: warning: 1 line after the end-of-file record is ignored" out.txt
grep -q "Wrote twice.sfw: 2 bytes in 2 records for ST-3015" out.txt
head -1 twice.hex >one.hex
expect_status 0 "${cli[@]}" pack one.hex --boot-id A50F --model ST-3015 -o one.sfw
grep -q "Wrote one.sfw: 1 byte in 1 record for ST-3015" out.txt
