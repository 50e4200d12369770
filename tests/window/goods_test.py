#!/usr/bin/python3
"""The service catalogue: goods of each kind and consultation packages made,
switched on and off and deleted through the window."""
from window_support import WindowTest, main, wait_until

# Tab label, goods type at the back end, a new item's name.
GOODS_KINDS = [
    ("代办服务", 1, "夜间陪诊代办"),
    ("加号服务", 2, "周末专家加号"),
    ("远程服务", 3, "远程复诊"),
    ("问诊服务", 4, "电话问诊"),
]


class GoodsTest(WindowTest):
    def goods_named(self, name):
        return self.backend.rows("SELECT * FROM goods WHERE name = ?", name)

    def add_goods(self, tab, name):
        console = self.console
        console.tab(tab).press()
        console.button("添加" + tab).press()
        console.fill({"服务名称": name, "服务费用(单位：元)": "12.5",
                      "服务折扣(百分比)": "90", "再次消费折扣(百分比)": "80"})
        console.button("提交").press()
        return console.row(name)

    def test_adding_a_service_of_each_kind(self):
        self.console.open("服务管理")
        for tab, goods_type, name in GOODS_KINDS:
            with self.subTest(tab):
                row = self.add_goods(tab, name)
                self.console.wait_for_text("单价：￥12.5 首次折扣:90% 再次购买折扣:80%", inside=row)
                [stored] = self.goods_named(name)
                self.assertEqual((stored["type"], stored["fee"], stored["discount"],
                                  stored["secondary_discount"]), (goods_type, 1250, 90, 80))

    def test_switching_a_service_on_and_off_then_deleting_it(self):
        console = self.console
        console.open("服务管理")
        self.add_goods("代办服务", "夜间陪诊代办")
        switch = console.switch("夜间陪诊代办")
        self.assertFalse(switch.checked)

        switch.toggle()
        wait_until(lambda: console.switch("夜间陪诊代办").checked, "the switch to show on")
        console.wait_for_text("操作成功")
        self.assertEqual(self.goods_named("夜间陪诊代办")[0]["enabled"], 1)
        # A service on sale cannot be deleted.
        self.assertEqual(console.find_all("push button", "删除 夜间陪诊代办"), [])

        console.switch("夜间陪诊代办").toggle()
        wait_until(lambda: not console.switch("夜间陪诊代办").checked, "the switch to show off")
        wait_until(lambda: self.goods_named("夜间陪诊代办")[0]["enabled"] == 0,
                   "the back end to take the service off sale")

        console.button("删除 夜间陪诊代办").press()
        console.button("确认", inside=console.dialog("正在删除服务")).press()
        console.wait_gone("list item", "夜间陪诊代办")
        self.assertEqual(self.goods_named("夜间陪诊代办"), [])


class ConsultPackageTest(WindowTest):
    def test_adding_a_consultation_package_and_switching_it_on_and_off(self):
        console = self.console
        console.open("咨询服务管理")
        console.button("添加咨询服务信息").press()
        console.fill({"服务名称": "季度健康咨询", "服务费用(单位：元)": "300",
                      "服务折扣(百分比)": "95", "再次消费折扣(百分比)": "90",
                      "咨询服务有效期(天)": "90"})
        console.button("提交").press()
        console.row("季度健康咨询")

        def stored():
            return self.backend.rows("SELECT * FROM consult_goods WHERE name = '季度健康咨询'")
        [package] = stored()
        self.assertEqual((package["fee"], package["duration_of_day"], package["enabled"]),
                         (30000, 90, 0))

        console.switch("季度健康咨询").toggle()
        wait_until(lambda: stored()[0]["enabled"] == 1, "the package to go on sale")
        wait_until(lambda: console.switch("季度健康咨询").checked, "the switch to show on")
        console.switch("季度健康咨询").toggle()
        wait_until(lambda: stored()[0]["enabled"] == 0, "the package to come off sale")
        wait_until(lambda: not console.switch("季度健康咨询").checked, "the switch to show off")


if __name__ == "__main__":
    main()
