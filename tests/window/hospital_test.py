#!/usr/bin/python3
"""The catalogue of hospitals: a new hospital with a cover picture, then a
department and a doctor in it."""
import hashlib
import os

from window_support import WindowTest, main


class HospitalTest(WindowTest):
    def test_adding_a_hospital_with_a_cover_a_department_and_a_doctor(self):
        console = self.console
        cover = self.picture("cover.png")
        console.open("医院信息")
        console.button("添加医院").press()
        console.page("添加医院信息")

        console.row("请选择省、自治区、直辖市").press()
        console.row("北京市", inside=console.dialog("请选择省、自治区、直辖市")).press()
        console.row("请选择城市").press()
        console.row("市辖区", inside=console.dialog("请选择城市")).press()
        console.fill({"医院名称": "滨江康复医院", "院区名称": "北院区",
                      "医院地址": "北京市朝阳区滨江路1号", "医院简介": "康复专科医院"})
        console.button("选择封面图片").press()
        console.pick_picture("选择医院封面图片", "cover.png")
        console.button("提交").press()

        console.row("滨江康复医院(北院区)").press()
        console.page("滨江康复医院(北院区)")
        [hospital] = self.backend.rows("SELECT * FROM hospitals WHERE name = '滨江康复医院'")
        self.assertEqual((hospital["area_name"], hospital["address"], hospital["geo_area"]),
                         ("北院区", "北京市朝阳区滨江路1号", "1101"))
        # The cover went up as the very file that was picked.
        with open(cover, "rb") as picked, open(
                os.path.join(self.backend.data, hospital["cover"]), "rb") as stored:
            self.assertEqual(hashlib.sha256(stored.read()).digest(),
                             hashlib.sha256(picked.read()).digest())

        console.button("添加科室").press()
        console.field("科室名称").enter("康复科")
        console.button("提交").press()
        console.tab("康复科", inside=console.find("page tab list", "科室"))

        console.button("添加医生").press()
        console.fill({"医生姓名": "周明", "医生挂号费": "35.5"})
        console.button("提交").press()
        console.button("编辑 周明")
        [doctor] = self.backend.rows(
            "SELECT d.name, d.fee, p.name AS department FROM doctors d "
            "JOIN departments p ON p.id = d.department_id WHERE p.hospital_id = ?", hospital["id"])
        self.assertEqual(doctor, {"name": "周明", "fee": 3550, "department": "康复科"})


if __name__ == "__main__":
    main()
