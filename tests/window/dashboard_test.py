#!/usr/bin/python3
"""The dashboard leads to the work: a card opens its page on its tab, and a
waiting order opens its details at the page that holds its action."""
import re

from window_support import WindowTest, main, wait_until


class DashboardTest(WindowTest):
    def test_a_card_opens_its_tab_and_a_waiting_order_its_action(self):
        console = self.console
        order_id = self.backend.create_order("--step", "4")
        record = self.backend.order(order_id)
        account = record["userName"] or record["userId"][:5] + "***"
        who = f"{record['patientName']} {account}"

        home = console.page("主页")
        console.row(re.compile(r"^咨询服务订单 \d+$"), inside=home).press()
        orders = console.page("订单管理")
        consult = console.tab("咨询订单", inside=orders)
        wait_until(lambda: consult.selected or consult.checked, "the 咨询订单 tab to be shown")

        # The agency tab, made anew, loads the new order and tells the dashboard.
        console.tab("代办订单", inside=orders).press()
        # Rows are made as they scroll into view: the search brings it there.
        console.field("搜索", inside=orders).enter(record["patientName"])
        console.row(re.compile("^" + re.escape(who) + " 4 "), inside=orders)
        home = console.open("主页")
        # The newest order waits the shortest: the last row, which End reaches.
        console.find("list", re.compile("^待处理的订单"), inside=home).focus()
        console.key("End")
        console.row(f"{who}  ·  待添加问诊时长", inside=home).press()

        details = console.find("dialog")
        console.button("添加问诊时长信息", inside=details)
        console.find("label", re.compile(r"^4 / 4$|^3 / 3$"), inside=details)


if __name__ == "__main__":
    main()
